#pragma once

// Quoting what a user (or a file) gave us inside a message: at most the first
// 200 characters, and never raw control or binary bytes, so that a pasted
// formula of 100 KB or the bytes of a binary file cannot flood a message box
// or a terminal.

#include <QByteArray>
#include <QString>

namespace dalvoria::data {

inline constexpr int quotedTextLimit = 200;

// text cut to limit characters ("..." appended when cut), with control
// characters and undecodable bytes shown as "\xNN" / "?".
QString quoteUserText(const QString& text, int limit = quotedTextLimit);
// The same for bytes of unknown encoding (a file's content): UTF-8 where it
// decodes, "\xNN" for each byte that does not.
QString quoteUserBytes(const QByteArray& bytes, int limit = quotedTextLimit);

} // namespace dalvoria::data
