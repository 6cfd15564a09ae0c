// The Excel 5.0 writer, read back by an independent reader.
#include "reports/engine/XlsWorkbook.h"

#include "XlsReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dalvoria::reports;
using namespace dalvoria::test;

namespace {

// The returned path is valid only while dir lives, since QTemporaryDir removes its folder when
// destroyed. The QFile closes on return, so the bytes are on disk before a reader opens them.
QString writeFile(const QTemporaryDir& dir, const XlsWorkbook& book,
                  const QString& name = "out.xls") {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(book.file());
    return path;
}

// The three indexes must lie inside their arrays, as Qt's subscript demands; callers check the
// sheet and row counts first.
QJsonObject cell(const QJsonObject& book, int sheet, int row, int col) {
    return book["sheets"]
        .toArray()[sheet]
        .toObject()["rows"]
        .toArray()[row]
        .toArray()[col]
        .toObject();
}

TEST(XlsWorkbook, everyKindOfValueReadsBackAsItsKind) {
    QTemporaryDir dir;
    XlsWorkbook book("Pickups");
    book.setColumns({"Name", "Pax", "Total", "Tour Date", "Time", "Paid", "Note"});
    book.addRow(
        {XlsValue::ofText("O'Hara"), XlsValue::ofNumber(3), XlsValue::ofMoney(135.5),
         XlsValue::ofDate(QDate(2020, 1, 15)), XlsValue::ofTime(QTime(13, 30)),
         XlsValue::ofBoolean(true),
         XlsValue::ofText(QString::fromUtf8("Caf\u00e9 \u20ac5 \u2013 \u2018x\u2019 \u65e5"))});
    // An empty text and a default XlsValue are different things: the first reads back as a text
    // cell holding "", the second as an empty cell.
    book.addRow({XlsValue::ofText(""), XlsValue::ofNumber(-2.25), XlsValue::ofMoney(0),
                 XlsValue::ofDate(QDate(1999, 2, 15)), XlsValue::ofTime(QTime(0, 0)),
                 XlsValue::ofBoolean(false), XlsValue()});
    book.addRow({XlsValue::ofText(QString(300, u'x')), XlsValue(), XlsValue::ofMoney(-12.34),
                 XlsValue::ofDate(QDate(2029, 12, 31)), XlsValue::ofTime(QTime(23, 59, 59)),
                 XlsValue(), XlsValue::ofText("last")});
    const QJsonObject r = readXlsWithXlrd(writeFile(dir, book));
    ASSERT_FALSE(r.isEmpty());
    // xlrd reports Excel 5.0 files as version 50. The code page sets which characters survive: the
    // accented e, the euro sign, the dash and the curly quotes exist in 1252, while U+65E5 does
    // not and is expected back as a question mark.
    EXPECT_EQ(r["biff"].toInt(), 50);
    EXPECT_EQ(r["codepage"].toInt(), 1252);
    const QJsonArray sheets = r["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].toObject()["name"].toString(), "Pickups");
    ASSERT_EQ(sheets[0].toObject()["rows"].toArray().size(), 4);

    // A null value means that only the type is compared, which is how empty cells are listed.
    struct Expect {
        int row, col;
        const char* type;
        QJsonValue value;
    };
    // Covers all 28 cells: the header and three rows of seven. A time without a date reads back
    // with zeros for year, month and day, so 13:30 becomes 0, 0, 0, 13, 30, 0. The text of 300
    // letters comes back cut to 255.
    const Expect expected[] = {
        {0, 0, "text", "Name"},
        {0, 1, "text", "Pax"},
        {0, 2, "text", "Total"},
        {0, 3, "text", "Tour Date"},
        {0, 4, "text", "Time"},
        {0, 5, "text", "Paid"},
        {0, 6, "text", "Note"},
        {1, 0, "text", "O'Hara"},
        {1, 1, "number", 3},
        {1, 2, "number", 135.5},
        {1, 3, "date", QJsonArray{2020, 1, 15, 0, 0, 0}},
        {1, 4, "date", QJsonArray{0, 0, 0, 13, 30, 0}},
        {1, 5, "bool", true},
        {1, 6, "text", QString::fromUtf8("Caf\u00e9 \u20ac5 \u2013 \u2018x\u2019 ?")},
        {2, 0, "text", ""},
        {2, 1, "number", -2.25},
        {2, 2, "number", 0},
        {2, 3, "date", QJsonArray{1999, 2, 15, 0, 0, 0}},
        {2, 4, "date", QJsonArray{0, 0, 0, 0, 0, 0}},
        {2, 5, "bool", false},
        {2, 6, "empty", QJsonValue()},
        {3, 0, "text", QString(255, u'x')},
        {3, 1, "empty", QJsonValue()},
        {3, 2, "number", -12.34},
        {3, 3, "date", QJsonArray{2029, 12, 31, 0, 0, 0}},
        {3, 4, "date", QJsonArray{0, 0, 0, 23, 59, 59}},
        {3, 5, "empty", QJsonValue()},
        {3, 6, "text", "last"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(testing::Message() << "row " << e.row << " col " << e.col);
        const QJsonObject c = cell(r, 0, e.row, e.col);
        EXPECT_EQ(c["t"].toString().toStdString(), e.type);
        if (!e.value.isNull()) {
            EXPECT_EQ(c["v"], e.value) << QJsonDocument(c).toJson().toStdString();
        }
    }
    EXPECT_TRUE(cell(r, 0, 1, 2)["f"].toString().contains("$"));
}

// Streams under 4096 bytes would belong in a compound document's mini stream, so even this
// one-column book has to reach that size. The file itself is made of whole 512-byte sectors.
TEST(XlsWorkbook, theBookStreamIsPaddedAndTheFileIsACompoundDocument) {
    XlsWorkbook book;
    book.setColumns({"A"});
    const QByteArray stream = book.bookStream();
    EXPECT_GE(stream.size(), 4096);
    const QByteArray file = book.file();
    EXPECT_TRUE(file.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    EXPECT_EQ(file.size() % 512, 0);
}

TEST(XlsWorkbook, rowsBeyondOneSheetContinueOnTheNextWithTheHeaderAgain) {
    QTemporaryDir dir;
    XlsWorkbook book("Group");
    book.setColumns({"N"});
    // rowsPerSheet counts the header row too. With R for that limit, the first sheet holds R - 1
    // data rows, and the 11 left of R + 10 follow a repeated header on the second, 12 rows in all.
    const int rows = XlsWorkbook::rowsPerSheet + 10;
    for (int i = 0; i < rows; ++i)
        book.addRow({XlsValue::ofNumber(i)});
    const QJsonObject r = readXlsWithXlrd(writeFile(dir, book));
    const QJsonArray sheets = r["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonArray first = sheets[0].toObject()["rows"].toArray();
    const QJsonArray second = sheets[1].toObject()["rows"].toArray();
    // A book that spills over gets numbered sheet names, while a single sheet keeps the plain
    // name.
    EXPECT_EQ(sheets[0].toObject()["name"].toString(), "Group 1");
    ASSERT_EQ(first.size(), XlsWorkbook::rowsPerSheet);
    ASSERT_EQ(second.size(), 1 + rows - (XlsWorkbook::rowsPerSheet - 1));
    EXPECT_EQ(second[0].toArray()[0].toObject()["v"].toString(), "N");
    for (int i = 1; i < first.size(); ++i)
        ASSERT_EQ(first[i].toArray()[0].toObject()["v"].toDouble(), i - 1);
    // Numbering runs on across the break: the first sheet ends with R - 2, so row 1 of the second
    // must hold R - 1.
    for (int i = 1; i < second.size(); ++i)
        ASSERT_EQ(second[i].toArray()[0].toObject()["v"].toDouble(),
                  XlsWorkbook::rowsPerSheet - 2 + i);
}

TEST(XlsWorkbook, aFileLargerThanTheHeadersFatListUsesDifatSectors) {
    // 109 FAT sectors cover about 7 MB; go past that so the DIFAT chain is read.
    QTemporaryDir dir;
    XlsWorkbook book("Big");
    book.setColumns({"A", "B", "C"});
    // 9600 rows of three 250-character texts give 7,200,000 bytes of text alone, just above the
    // 109 * 128 * 512 = 7,143,424 bytes that the header's list can map. Fewer rows or shorter
    // texts could leave the DIFAT chain untested.
    const int rows = 9600;
    for (int i = 0; i < rows; ++i) {
        std::vector<XlsValue> row;
        // Cells are numbered consecutively, so the last is 28799, and 250 characters stay below
        // the 255 at which texts are cut.
        for (int c = 0; c < 3; ++c)
            row.push_back(XlsValue::ofText(QString::number(i * 3 + c).rightJustified(250, u'.')));
        book.addRow(std::move(row));
    }
    const QString path = writeFile(dir, book);
    ASSERT_GT(QFile(path).size(), 109LL * 128 * 512);
    const QJsonObject r = readXlsWithXlrd(path);
    const QJsonArray sheetRows = r["sheets"].toArray()[0].toObject()["rows"].toArray();
    ASSERT_EQ(sheetRows.size(), rows + 1);
    EXPECT_EQ(sheetRows[rows].toArray()[2].toObject()["v"].toString(),
              QString::number(rows * 3 - 1).rightJustified(250, u'.'));
    EXPECT_EQ(sheetRows[1].toArray()[0].toObject()["v"].toString(),
              QString("0").rightJustified(250, u'.'));
}

} // namespace
