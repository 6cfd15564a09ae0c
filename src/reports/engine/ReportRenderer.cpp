#include "ReportRenderer.h"

#include "LineSpool.h"
#include "ReportError.h"
#include "RowSources.h"
#include "ValueFormat.h"
#include "data/CheckIns.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/Money.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

namespace dalvoria::reports {

namespace {

// Finds a field's position or appends it, so a field used twice has one slot. The position is also
// the column number in the SELECT, so once the statement is built a lookup must find its field: an
// appended one would have no value in the record.
int indexOfField(std::vector<FieldRef>& fields, const FieldRef& f) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == f)
            return int(i);
    fields.push_back(f);
    return int(fields.size()) - 1;
}

// Names the field that breaks ties in the sort: a table's counter or a view's key field. A table
// without a counter, or an unknown name, gives an empty string, and querySql() then adds no
// tie-breaker.
QString keyOf(const QString& table) {
    const auto& s = data::Schema::instance();
    if (const auto* t = s.table(table))
        return t->counter() ? t->name + "." + t->counter()->name : QString();
    if (const auto* v = s.view(table))
        return v->name + "." + v->keyField;
    return {};
}

} // namespace

QString RenderedReport::title() const {
    return evaluate(definition.title, 0);
}

QString RenderedReport::evaluate(const Template& t, int page) const {
    QString out;
    for (const auto& p : t) {
        switch (p.kind) {
        case TemplatePart::Literal:
            out += p.text;
            break;
        case TemplatePart::Formula:
            out += formulas.value(p.text.toUpper());
            break;
        case TemplatePart::Company:
            out += company.value(p.field.field);
            break;
        case TemplatePart::PrintDate:
            out += data::toShortDate(printDate);
            break;
        case TemplatePart::Page:
            out += QString::number(page + 1);
            break;
        case TemplatePart::Pages:
            out += QString::number(pageCount());
            break;
        case TemplatePart::Title:
            out += evaluate(definition.title, page);
            break;
        case TemplatePart::Tab:
            out += fieldSeparator;
            break;
        case TemplatePart::Field:
        case TemplatePart::Count:
            break; // page lines have no current record, nor a group to count
        }
    }
    return out;
}

std::vector<HeaderLine> RenderedReport::pageHeader(int page) const {
    std::vector<HeaderLine> out;
    if (definition.showCompany) {
        out.push_back({HeaderLine::Company, company.value("cName"), {}});
        QStringList address;
        for (const char* f : {"cA1", "cA2", "cA3"})
            if (!company.value(f).trimmed().isEmpty())
                address << company.value(f).trimmed();
        QStringList contact;
        if (!company.value("cPhone").trimmed().isEmpty())
            contact << "Phone: " + company.value("cPhone").trimmed();
        if (!company.value("cFax").trimmed().isEmpty())
            contact << "Fax: " + company.value("cFax").trimmed();
        out.push_back({HeaderLine::CompanyDetail, address.join(", "), {}});
        out.push_back({HeaderLine::CompanyDetail, contact.join("   "), {}});
    }
    out.push_back({HeaderLine::Title, evaluate(definition.title, page), {}});
    for (const auto& h : definition.headings)
        out.push_back({HeaderLine::Heading, evaluate(h, page), {}});
    // Pages written as they are laid out get their count when the file ends.
    if (pageCount() > 0)
        out.push_back({HeaderLine::Info, "Printed: " + data::toShortDate(printDate),
                       QString("Page %1 of %2").arg(page + 1).arg(pageCount())});
    else
        out.push_back({HeaderLine::Info, "Printed: " + data::toShortDate(printDate),
                       QString("Page %1 of ").arg(page + 1), true});
    if (!definition.captionsAboveLines) {
        QStringList captions;
        for (const auto& c : definition.columns)
            captions << c.caption;
        out.push_back({HeaderLine::Columns, captions.join(u'\t'), {}});
    }
    fitHeadings(out);
    return out;
}

void RenderedReport::fitHeadings(std::vector<HeaderLine>& header) const {
    if (!layout.body)
        return;
    // The header may take half the page: the body always prints. Headings
    // past that room are cut at a word and end in an ellipsis.
    const qreal room = layout.bodyHeight() / 2;
    qreal used = 0;
    for (const HeaderLine& h : header)
        used += layout.lineHeight(h.style) *
                    (h.style == HeaderLine::Heading ? 0 : layout.headerRows(h)) +
                (h.style == HeaderLine::Columns ? layout.bodyLine / 2 : 0);
    int rowsLeft = int(std::floor((room - used) / layout.bodyLine));
    for (HeaderLine& h : header) {
        if (h.style != HeaderLine::Heading)
            continue;
        const int rows = layout.headerRows(h);
        if (rows <= rowsLeft) {
            rowsLeft -= rows;
            continue;
        }
        const QString text = h.text.simplified();
        const auto cutAt = [&](qsizetype n) {
            QString t = text.left(n);
            if (n < text.size() && t.lastIndexOf(u' ') > 0 && text[n] != u' ')
                t = t.left(t.lastIndexOf(u' '));
            return t.trimmed() + QStringLiteral(" \u2026");
        };
        qsizetype lo = 0, hi = text.size();
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            HeaderLine cut = h;
            cut.text = cutAt(mid);
            if (layout.headerRows(cut) <= std::max(rowsLeft, 1))
                lo = mid;
            else
                hi = mid - 1;
        }
        h.text = rowsLeft > 0 ? cutAt(lo) : QString();
        rowsLeft = std::max(0, rowsLeft - layout.headerRows(h));
    }
}

namespace {

// The fields the footers' {Count Table.field} count where set.
std::vector<FieldRef> countedFields(const ReportDefinition& def) {
    std::vector<FieldRef> out;
    const auto take = [&](const Template& t) {
        for (const auto& p : t)
            if (p.kind == TemplatePart::Count && !p.field.field.isEmpty() &&
                std::find(out.begin(), out.end(), p.field) == out.end())
                out.push_back(p.field);
    };
    for (const auto& g : def.groups)
        take(g.footer);
    take(def.reportFooter);
    return out;
}

// Every field a definition reads, in a fixed order: columns (each operand),
// group keys, fields named in group lines, and the fields values are
// counted once per.
std::vector<FieldRef> fieldsOf(const ReportDefinition& def) {
    std::vector<FieldRef> fields;
    for (const auto& c : def.columns) {
        for (const auto& f : c.expr.operands)
            indexOfField(fields, f);
        indexOfField(fields, c.field);
    }
    for (const auto& g : def.groups) {
        indexOfField(fields, g.field);
        for (const auto& k : g.keys)
            indexOfField(fields, k);
        for (const Template* t : {&g.header, &g.footer})
            for (const auto& p : *t)
                if (p.kind == TemplatePart::Field)
                    indexOfField(fields, p.field);
    }
    for (const auto& c : def.columns)
        if (c.oncePer)
            indexOfField(fields, *c.oncePer);
    for (const auto& f : countedFields(def))
        indexOfField(fields, f);
    return fields;
}

// Money as it prints: at the cent.
qint64 printedMoney(const QVariant& v) {
    // Rounding comes before multiplying or adding, so results agree with the printed amounts:
    // 1.234 + 1.234 becomes 1.23 + 1.23 = 2.46, where rounding afterwards would give 2.47.
    return data::Money::fromRaw(v.toLongLong()).roundedToCents().raw();
}

// A column's value for one record, in the storage form of the column's type.
QVariant columnValue(const ColumnDef& col, const std::vector<QVariant>& row,
                     const std::vector<int>& operandIndex) {
    const auto operand = [&](size_t i) -> const QVariant& { return row[size_t(operandIndex[i])]; };
    switch (col.expr.op) {
    case ColumnExpr::Field:
        return operand(0);
    case ColumnExpr::FirstSet:
        // Takes the first operand that is not null; for a text column an empty string is passed
        // over too.
        for (size_t i = 0; i < operandIndex.size(); ++i)
            if (!operand(i).isNull() &&
                !(col.field.type == data::FieldType::Text && operand(i).toString().isEmpty()))
                return operand(i);
        return {};
    case ColumnExpr::Product: {
        if (operand(0).isNull() || operand(1).isNull())
            return {};
        if (col.field.type == data::FieldType::Currency) {
            // Operand 0 is the money and operand 1 the count. A whole count multiplies the raw
            // integer, which keeps the result exact: 12.50 times 3 is 37.50. A fractional count,
            // such as 1.5 for 18.75, has to go through a double and back to the raw form.
            const double n = operand(1).toDouble();
            if (std::floor(n) == n)
                return QVariant(qint64(printedMoney(operand(0)) * qint64(n)));
            return QVariant(qint64(
                data::Money::fromDouble(double(printedMoney(operand(0))) / data::Money::scale * n)
                    .raw()));
        }
        return QVariant(operand(0).toDouble() * operand(1).toDouble());
    }
    case ColumnExpr::Sum: {
        // Null operands are skipped, and the result is null only when no operand has a value: 100
        // minus null is 100, but null minus null stays null instead of becoming 0.
        bool any = false;
        if (col.field.type == data::FieldType::Currency) {
            qint64 sum = 0;
            for (size_t i = 0; i < operandIndex.size(); ++i)
                if (!operand(i).isNull()) {
                    any = true;
                    sum += col.expr.signs[i] * printedMoney(operand(i));
                }
            return any ? QVariant(sum) : QVariant();
        }
        double sum = 0;
        for (size_t i = 0; i < operandIndex.size(); ++i)
            if (!operand(i).isNull()) {
                any = true;
                sum += col.expr.signs[i] * operand(i).toDouble();
            }
        if (!any)
            return {};
        if (col.field.type == data::FieldType::Number)
            return QVariant(sum);
        // A column that is neither Currency nor Number holds a whole number, so a sum of 2.75 is
        // cut to 2.
        return QVariant(qint64(sum));
    }
    }
    return {};
}

// "Agency.aAddress2" as a spreadsheet caption: "Agency Address2".
QString exportCaption(const FieldRef& f) {
    static const std::pair<const char*, const char*> tables[] = {
        {"AgencyEmployee", "Agent"}, {"Groups", "Group"}, {"Res", "Reservation"}, {"Res2", "Line"}};
    QString table = f.table;
    for (const auto& [from, to] : tables)
        if (table == QLatin1String(from))
            table = QLatin1String(to);
    QString name = f.field;
    // A prefix is removed only when a capital follows it, so "aAddress2" loses its "a" but
    // "address" stays whole. The loop below then splits where a capital follows a small letter:
    // "gFirstName" of Groups becomes "Group First Name", while a run of capitals such as "ID"
    // stays together.
    for (const char* prefix : {"r2", "ae", "r", "a", "c", "e", "g", "h", "p", "s", "t"}) {
        const int n = int(qstrlen(prefix));
        if (name.size() > n &&
            name.left(n).compare(QLatin1String(prefix), Qt::CaseInsensitive) == 0 &&
            name[n].isUpper()) {
            name = name.mid(n);
            break;
        }
    }
    QString words;
    for (int i = 0; i < name.size(); ++i) {
        if (i > 0 && name[i].isUpper() && name[i - 1].isLower())
            words += u' ';
        words += name[i];
    }
    return table + " " + words;
}

ReportError refusedQuery(const QSqlQuery& q) {
    return ReportError(rerr::Query,
                       "The database refused the report's query: " + q.lastError().text());
}

// A read that fails part-way ends the loop like the last row does; only the
// query's error tells them apart, and half a report is no report.
ReportError failedRead(const QSqlQuery& q) {
    return ReportError(rerr::Query,
                       "The report's data could not be read to the end: " + q.lastError().text());
}

// The company record's fields as the page header prints them.
void readCompany(QSqlDatabase db, RenderedReport& r) {
    QSqlQuery q(db);
    if (!data::Database::prepare(q, "SELECT * FROM Company ORDER BY rowid LIMIT 1") || !q.exec())
        throw refusedQuery(q);
    // With no company record the fields stay unset and the report still runs; only a read error
    // stops it.
    if (q.next()) {
        const auto* table = data::Schema::instance().table("Company");
        for (const auto& f : table->fields) {
            const int i = q.record().indexOf(f.name);
            if (i >= 0)
                r.company[f.name] = formatValue(q.value(i), f.type, defaultFormat(f.type));
        }
    } else if (q.lastError().isValid()) {
        throw failedRead(q);
    }
}

// The spreadsheet's columns into r: fields that only the group lines show
// come first (a billing sheet says whose lines they are), then the columns.
// Returns those group fields.
std::vector<FieldRef> spreadsheetColumns(const ReportDefinition& def, RenderedReport& r) {
    std::vector<FieldRef> groupFields;
    for (const auto& g : def.groups)
        for (const Template* t : {&g.header, &g.footer})
            for (const auto& p : *t) {
                if (p.kind != TemplatePart::Field)
                    continue;
                // A field counts as shown when a column prints it directly or it was already
                // collected. A column that merely uses it in a calculation does not count.
                bool shown = false;
                for (const auto& c : def.columns)
                    shown = shown || (c.expr.op == ColumnExpr::Field && c.field == p.field);
                for (const auto& f : groupFields)
                    shown = shown || f == p.field;
                if (!shown)
                    groupFields.push_back(p.field);
            }
    for (const auto& f : groupFields) {
        r.xlsCaptions << exportCaption(f);
        r.xlsWidths.push_back(std::clamp(f.type == data::FieldType::Text ? 20 : 12, 8, 40));
    }
    for (const auto& c : def.columns) {
        r.xlsCaptions << c.caption;
        r.xlsWidths.push_back(c.width);
    }
    return groupFields;
}

} // namespace

QString ReportRenderer::querySql(const ReportDefinition& def, const CompiledFormula& selection,
                                 std::vector<FieldRef>* fieldsOut) {
    const std::vector<FieldRef> fields = fieldsOf(def);
    QStringList cols;
    for (const auto& f : fields)
        cols << f.sql();
    QString sql = "SELECT " + cols.join(", ") + " FROM " + def.from;
    for (const auto& j : def.joins)
        sql += (j.left ? " LEFT JOIN " : " JOIN ") + j.table + " ON " + j.from.sql() + " = " +
               j.to.sql();
    QStringList where;
    // The definition's condition comes before the selection; render() binds their parameters in
    // the same order, so the two must change together.
    if (!def.whereCompiled.sql.isEmpty())
        where << def.whereCompiled.sql;
    if (!selection.sql.isEmpty())
        where << selection.sql;
    if (!where.isEmpty())
        sql += " WHERE " + where.join(" AND ");
    // Group keys lead, outermost first, because LineWriter sees a break only between neighbouring
    // records: unsorted keys would split one group into several. A key shared by two levels is
    // listed once. Groups on A.x and B.y with a descending sort on C.z give "A.x, B.y, C.z DESC",
    // followed by the source's key.
    QStringList order;
    for (const auto& g : def.groups)
        for (const auto& k : g.keys)
            if (!order.contains(k.sql()))
                order << k.sql();
    for (const auto& s : def.sort)
        order << s.field.sql() + (s.descending ? " DESC" : "");
    // The source's key last, so that equal rows always come in one order.
    if (const QString key = keyOf(def.from); !key.isEmpty())
        order << key;
    if (!order.isEmpty())
        sql += " ORDER BY " + order.join(", ");
    if (fieldsOut)
        *fieldsOut = fields;
    return sql;
}

namespace {

// One pass over the query's records, in their order: group breaks with
// their header and footer lines, totals per group level and for the whole
// report, values counted once per key, and the detail lines and spreadsheet
// rows the report keeps. Each line goes to out once no later record can
// change it.
class LineWriter {
public:
    LineWriter(const ReportDefinition& def, const RenderRequest& request, RenderedReport& r,
               std::vector<FieldRef>& fields, std::function<void(const ReportLine&)> out)
        : def_(def), request_(request), r_(r), fields_(fields), out_(std::move(out)),
          nCols_(def.columns.size()), nGroups_(def.groups.size()), operandIndex_(nCols_),
          onceIndex_(nCols_, -1), groupIndex_(nGroups_) {
        for (size_t c = 0; c < nCols_; ++c) {
            for (const auto& f : def.columns[c].expr.operands)
                operandIndex_[c].push_back(indexOfField(fields, f));
            if (def.columns[c].oncePer) {
                onceIndex_[c] = indexOfField(fields, *def.columns[c].oncePer);
                counted_ = true;
            }
        }
        for (size_t g = 0; g < nGroups_; ++g)
            for (const auto& k : def.groups[g].keys)
                groupIndex_[g].push_back(indexOfField(fields, k));
        if (request.spreadsheet)
            groupFields_ = spreadsheetColumns(def, r);
        for (const auto& f : groupFields_)
            groupFieldIndex_.push_back(indexOfField(fields, f));
        if (def.checkCode) {
            codeIndex_ = indexOfField(fields, *def.checkCode);
            for (size_t g = 0; g < nGroups_ && codeLevel_ < 0; ++g)
                for (const auto& k : def.groups[g].keys)
                    if (k == *def.checkCode)
                        codeLevel_ = int(g);
        }
        totals_.assign(nGroups_ + 1, std::vector<ColumnTotal>(nCols_));
        countedFields_ = countedFields(def);
        for (const auto& f : countedFields_)
            countedIndex_.push_back(indexOfField(fields, f));
        counts_.assign(nGroups_ + 1, std::vector<int>(countedFields_.size() + 1, 0));
        current_.resize(fields.size());
        values_.resize(nCols_);
        onceSeen_.resize(nCols_);
    }

    // The record the query stands on.
    void add(const QSqlQuery& q) {
        for (size_t i = 0; i < fields_.size(); ++i)
            current_[i] = q.value(int(i));
        addCurrent();
    }
    // A computed record: its values in the order of the fields.
    void add(const std::vector<QVariant>& row) {
        for (size_t i = 0; i < fields_.size(); ++i)
            current_[i] = i < row.size() ? row[i] : QVariant();
        addCurrent();
    }

    // After the last record: the open groups' footers and the report footer.
    void finish() {
        if (any_)
            closeGroups(0);
        if (def_.hasTotals() || !def_.reportFooter.empty()) {
            const QString label = def_.reportFooter.empty()
                                      ? QStringLiteral("Grand Total")
                                      : templateText(def_.reportFooter, previous_, nGroups_);
            footerLine(ReportLine::ReportFooter, 0, label, totals_[nGroups_]);
        }
        while (!pending_.empty() && pending_.back().kind == ReportLine::Blank)
            pending_.pop_back();
        handOn();
    }

private:
    void addCurrent() {
        const size_t changed = any_ ? changedLevel() : 0;
        if (any_ && changed < nGroups_)
            closeGroups(changed);
        if (!any_ && codeLevel_ < 0)
            checkCodeLine(0);
        for (size_t lv = changed; lv < nGroups_; ++lv) {
            if (!def_.groups[lv].header.empty())
                push({ReportLine::GroupHeader,
                      int(lv),
                      groupText(lv, def_.groups[lv].header, current_),
                      {}});
            if (int(lv) == codeLevel_)
                checkCodeLine(int(lv));
        }
        if (def_.captionsAboveLines && def_.showDetail && request_.printed &&
            (!any_ || changed < nGroups_)) {
            ReportLine c;
            c.kind = ReportLine::Captions;
            for (const auto& col : def_.columns)
                c.cells << col.caption;
            push(std::move(c));
        }
        addValues();
        ++r_.recordCount;
        previous_ = current_;
        any_ = true;
        if (!counted_ && !pending_.empty())
            handOn();
    }

    // Where each key printed its value counted once, and which value.
    struct Once {
        // Positions are kept instead of pointers because the vectors grow; -1 means that no such
        // line or row was kept.
        int line = -1;
        int xlsRow = -1;
        QVariant value;
    };

    // The voucher's check-in code under the headers of its group (or the
    // report's top when no group is the reservation's).
    void checkCodeLine(int level) {
        if (codeIndex_ < 0)
            return;
        const QVariant n = current_[size_t(codeIndex_)];
        if (n.isNull())
            return;
        // A database of an older schema, read as it is, has no key yet.
        if (key_.isEmpty())
            return;
        const qint64 number = n.toLongLong();
        const QString code = data::checkins::checkCode(number, key_);
        ReportLine l;
        l.kind = ReportLine::CheckCode;
        l.level = level;
        l.label = data::checkins::printedText(number, code);
        l.cells << QString::number(number) + "-" + code;
        push(std::move(l));
    }

public:
    void setOfficeKey(const QByteArray& key) { key_ = key; }

private:
    QByteArray key_;

    int codeIndex_ = -1;
    int codeLevel_ = -1;

    // The outermost group level whose key changed from the previous record;
    // nGroups_ when none did.
    size_t changedLevel() const {
        for (size_t lv = 0; lv < nGroups_; ++lv)
            for (int k : groupIndex_[lv])
                if (current_[size_t(k)] != previous_[size_t(k)])
                    return lv;
        return nGroups_;
    }

    // The record's column values into the totals, then its detail line and
    // spreadsheet row when the report keeps them.
    void addValues() {
        const bool keepDetail = def_.showDetail && request_.printed;
        const bool keepXls = request_.spreadsheet && def_.showDetail;
        const int lineAt = keepDetail ? int(pending_.size()) : -1;
        for (auto& level : counts_) {
            ++level[0];
            for (size_t k = 0; k < countedIndex_.size(); ++k)
                if (const QVariant& v = current_[size_t(countedIndex_[k])];
                    !v.isNull() && !v.toString().trimmed().isEmpty())
                    ++level[k + 1];
        }
        const int xlsAt = keepXls ? int(r_.xlsRows.size()) : -1;
        for (size_t c = 0; c < nCols_; ++c) {
            const ColumnDef& col = def_.columns[c];
            values_[c] = columnValue(col, current_, operandIndex_[c]);
            if (onceIndex_[c] >= 0 && countedBefore(c, lineAt, xlsAt))
                continue;
            for (auto& level : totals_)
                level[c].add(values_[c], col.field.type);
        }
        if (!keepDetail && !keepXls)
            return;
        ReportLine l;
        std::vector<XlsValue> xls;
        if (keepXls)
            xls = groupFieldValues(current_);
        for (size_t c = 0; c < nCols_; ++c) {
            const ColumnDef& col = def_.columns[c];
            if (keepDetail)
                l.cells << formatValue(values_[c], col.field.type, col.format);
            if (keepXls)
                xls.push_back(xlsValue(values_[c], col.field.type, col.format));
        }
        if (keepDetail)
            push(std::move(l));
        if (keepXls)
            r_.xlsRows.push_back(std::move(xls));
    }

    // A column counted once per key: true when the record's key was seen
    // before in the innermost group. Its value is then printed once, on the
    // key's first line: the largest of its values, and the totals follow.
    bool countedBefore(size_t c, int lineAt, int xlsAt) {
        const ColumnDef& col = def_.columns[c];
        const QString key = current_[size_t(onceIndex_[c])].toString();
        auto it = onceSeen_[c].find(key);
        if (it == onceSeen_[c].end()) {
            onceSeen_[c].insert(key, Once{lineAt, xlsAt, values_[c]});
            return false;
        }
        const QVariant bigger = values_[c];
        values_[c] = QVariant();
        if (!bigger.isNull() && (it->value.isNull() || bigger.toDouble() > it->value.toDouble())) {
            for (auto& level : totals_) {
                level[c].add(it->value, col.field.type, -1);
                level[c].add(bigger, col.field.type);
            }
            it->value = bigger;
            if (it->line >= 0)
                pending_[size_t(it->line)].cells[int(c)] =
                    formatValue(bigger, col.field.type, col.format);
            if (it->xlsRow >= 0)
                r_.xlsRows[size_t(it->xlsRow)][groupFields_.size() + c] =
                    xlsValue(bigger, col.field.type, col.format);
        }
        return true;
    }

    // level: the group whose records a {Count} counts (nGroups_: the report's).
    QString templateText(const Template& t, const std::vector<QVariant>& row, size_t level) {
        QString out;
        for (const auto& p : t) {
            if (p.kind == TemplatePart::Field) {
                const int i = indexOfField(fields_, p.field);
                out += formatValue(row[size_t(i)], p.field.type, defaultFormat(p.field.type));
            } else if (p.kind == TemplatePart::Count) {
                size_t k = 0;
                for (size_t f = 0; f < countedFields_.size() && !p.field.field.isEmpty(); ++f)
                    if (countedFields_[f] == p.field)
                        k = f + 1;
                out += QString::number(counts_[level][k]);
            } else {
                out += r_.evaluate({p}, 0);
            }
        }
        return out;
    }

    // A group's header or footer. A group whose key is empty (a line with
    // no time, a reservation with no agent) is named in the report's words:
    // the template up to its first field of the group's table, which reads
    // "(no time)", "(no agent)"; the rest would only print empty values.
    QString groupText(size_t lv, const Template& t, const std::vector<QVariant>& row) {
        const GroupDef& g = def_.groups[lv];
        for (const FieldRef& k : g.keys) {
            const int i = indexOfField(fields_, k);
            if (i < 0)
                return templateText(t, row, lv);
            const QVariant& v = row[size_t(i)];
            if (!v.isNull() && !v.toString().trimmed().isEmpty())
                return templateText(t, row, lv);
        }
        QString out;
        for (const auto& p : t) {
            if (p.kind == TemplatePart::Field && p.field.table == g.field.table)
                return out + missingWords(g.field);
            out += templateText({p}, row, lv);
        }
        return out;
    }

    static QString missingWords(const FieldRef& f) {
        if (f.type == data::FieldType::Time)
            return QStringLiteral("(no time)");
        if (f.type == data::FieldType::Date)
            return QStringLiteral("(no date)");
        static const std::pair<const char*, const char*> words[] = {{"AgencyEmployee", "agent"},
                                                                    {"Groups", "group"},
                                                                    {"Res", "reservation"},
                                                                    {"Res2", "line"}};
        for (const auto& [table, word] : words)
            if (f.table == QLatin1String(table))
                return QString("(no %1)").arg(QLatin1String(word));
        return "(no " + f.table.toLower() + ")";
    }

    std::vector<XlsValue> groupFieldValues(const std::vector<QVariant>& row) const {
        std::vector<XlsValue> out;
        for (size_t i = 0; i < groupFields_.size(); ++i)
            out.push_back(xlsValue(row[size_t(groupFieldIndex_[i])], groupFields_[i].type,
                                   defaultFormat(groupFields_[i].type)));
        return out;
    }

    void footerLine(ReportLine::Kind kind, int level, const QString& label,
                    const std::vector<ColumnTotal>& t) {
        ReportLine l;
        l.kind = kind;
        l.level = level;
        l.label = label;
        for (size_t c = 0; c < nCols_; ++c)
            l.cells << t[c].text(def_.columns[c].total, def_.columns[c].format);
        push(std::move(l));
    }

    // Closes the group levels from fromLevel inwards, innermost first.
    void closeGroups(size_t fromLevel) {
        for (size_t lv = nGroups_; lv-- > fromLevel;) {
            const GroupDef& g = def_.groups[lv];
            if (!g.footer.empty())
                footerLine(ReportLine::GroupFooter, int(lv), groupText(lv, g.footer, previous_),
                           totals_[lv]);
            // A summary sheet holds what the summary prints: a row per
            // innermost group, its record's values beside its totals.
            if (request_.spreadsheet && !def_.showDetail && lv + 1 == nGroups_)
                r_.xlsRows.push_back(summaryRow(totals_[lv]));
            if (lv == 0 && def_.showDetail)
                push({ReportLine::Blank, 0, {}, {}});
            for (auto& t : totals_[lv])
                t.reset();
            std::fill(counts_[lv].begin(), counts_[lv].end(), 0);
        }
        for (auto& seen : onceSeen_)
            seen.clear();
        handOn();
    }

    void push(ReportLine l) { pending_.push_back(std::move(l)); }

    // The lines no later record changes go out; blank lines wait for what
    // follows them (none ends the report).
    void handOn() {
        size_t n = pending_.size();
        while (n > 0 && pending_[n - 1].kind == ReportLine::Blank)
            --n;
        for (size_t i = 0; i < n; ++i)
            out_(pending_[i]);
        pending_.erase(pending_.begin(), pending_.begin() + qsizetype(n));
    }

    std::vector<XlsValue> summaryRow(const std::vector<ColumnTotal>& totals) const {
        std::vector<XlsValue> xls = groupFieldValues(previous_);
        // Columns without a total show the value of the group's last record, calculated again from
        // previous_.
        for (size_t c = 0; c < nCols_; ++c) {
            const ColumnDef& col = def_.columns[c];
            xls.push_back(col.total != TotalKind::None
                              ? totals[c].xls(col.total, col.format)
                              : xlsValue(columnValue(col, previous_, operandIndex_[c]),
                                         col.field.type, col.format));
        }
        return xls;
    }

    const ReportDefinition& def_;
    const RenderRequest& request_;
    RenderedReport& r_;
    std::vector<FieldRef>& fields_;
    std::function<void(const ReportLine&)> out_;
    // Lines a later record may still change: a value counted once per key
    // prints the largest of the key's values, on the key's first line.
    std::vector<ReportLine> pending_;
    bool counted_ = false; // some column is counted once per key
    const size_t nCols_;
    const size_t nGroups_;
    std::vector<std::vector<int>> operandIndex_;
    std::vector<int> onceIndex_;
    std::vector<std::vector<int>> groupIndex_;
    std::vector<FieldRef> groupFields_;
    std::vector<int> groupFieldIndex_;
    // Totals per group level, and one more for the whole report.
    std::vector<std::vector<ColumnTotal>> totals_;
    // Per level as totals_: records, then records where each counted field is set.
    std::vector<FieldRef> countedFields_;
    std::vector<int> countedIndex_;
    std::vector<std::vector<int>> counts_;
    std::vector<QVariant> current_;
    std::vector<QVariant> previous_;
    std::vector<QVariant> values_;
    bool any_ = false;
    // Per column, the keys seen within the innermost group.
    std::vector<QHash<QString, Once>> onceSeen_;
};

} // namespace

namespace {

using LineOut = std::function<void(const ReportLine&)>;

// A report whose records the program computes (RowSources.h): no query, the
// source's records in its order.
void fillFromSource(QSqlDatabase db, const ReportDefinition& def, const RenderRequest& request,
                    RenderedReport& r, const LineOut& out) {
    const RowSource* source = rowSource(def.source);
    if (!source)
        throw ReportError(
            rerr::DefinitionMalformed,
            QString("The report file '%1' names no source of records.").arg(def.fileName));
    if (!request.selection.sql.isEmpty())
        throw ReportError(rerr::FormulaSyntax,
                          QString("The report '%1' takes its records from the %2 of a day: set "
                                  "its day with the formula DAY instead of a selection formula.")
                              .arg(def.fileName, source->name));
    std::vector<FieldRef> fields = fieldsOf(def);
    LineWriter lines(def, request, r, fields, out);
    if (def.checkCode)
        lines.setOfficeKey(data::checkins::officeKeyOn(db));
    source->read(db, r.formulas, fields, [&](const std::vector<QVariant>& row) { lines.add(row); });
    lines.finish();
}

// The records of the definition's query.
void fillFromQuery(QSqlDatabase db, const ReportDefinition& def, const RenderRequest& request,
                   RenderedReport& r, const LineOut& out) {
    std::vector<FieldRef> fields;
    const QString sql = ReportRenderer::querySql(def, request.selection, &fields);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!data::Database::prepare(q, sql))
        throw refusedQuery(q);
    data::Database::bind(q, def.whereCompiled.params + request.selection.params);
    if (!q.exec())
        throw refusedQuery(q);

    LineWriter lines(def, request, r, fields, out);
    if (def.checkCode)
        lines.setOfficeKey(data::checkins::officeKeyOn(db));
    int sinceProgress = 0;
    while (q.next()) {
        lines.add(q);
        if (request.progress && ++sinceProgress == 20000) {
            sinceProgress = 0;
            if (!request.progress(r.recordCount, -1))
                throw ReportError(rerr::Cancelled, "The report was cancelled.");
        }
    }
    if (q.lastError().isValid())
        throw failedRead(q);
    lines.finish();
}

} // namespace

std::shared_ptr<RenderedReport> ReportRenderer::fill(QSqlDatabase db, const ReportDefinition& def,
                                                     const RenderRequest& request) {
    auto r = std::make_shared<RenderedReport>();
    r->definition = def;
    r->printDate = request.printDate;
    for (const auto& f : def.formulas)
        r->formulas[f.name.toUpper()] = f.defaultValue;
    for (auto it = request.formulas.begin(); it != request.formulas.end(); ++it)
        r->formulas[it.key().toUpper()] = it.value();

    readCompany(db, *r);

    // The lines are measured as they are made and wait in the spool for
    // pagination, which needs every column's width before its first page.
    const ReportLayout fonts = ReportLayout::forDefinition(def);
    ColumnMeasure measure(def, fonts);
    auto spool = std::make_shared<LineSpool>();
    const LineOut out = [&](const ReportLine& l) {
        measure.add(l);
        spool->add(l);
    };
    if (def.source.isEmpty())
        fillFromQuery(db, def, request, *r, out);
    else
        fillFromSource(db, def, request, *r, out);
    spool->close();
    r->unpaginated = std::move(spool);
    r->layout = ReportLayout::forReport(*r, fonts, measure);
    return r;
}

std::shared_ptr<RenderedReport> ReportRenderer::render(QSqlDatabase db, const ReportDefinition& def,
                                                       const RenderRequest& request) {
    auto r = fill(db, def, request);
    keepPages(*r);
    return r;
}

namespace {

// Body lines a page holds under its header (whose height depends on the
// page count only in its text).
int linesPerPage(const RenderedReport& r) {
    // The first page's header stands for those of the other pages too. With a body height of 960,
    // a header of 140 and rows of 18, 820 / 18 gives 45 rows. A header that fills the page still
    // leaves one.
    const ReportLayout& layout = r.layout;
    qreal header = 0;
    for (const auto& h : r.pageHeader(0))
        header += layout.lineHeight(h.style) * layout.headerRows(h) +
                  (h.style == HeaderLine::Columns ? layout.bodyLine / 2 : 0);
    return std::max(1, int(std::floor((layout.bodyHeight() - header) / layout.bodyLine)));
}

bool isFooter(const ReportLine& l) {
    return l.kind == ReportLine::GroupFooter || l.kind == ReportLine::ReportFooter;
}

// The end of the block that starts at lines' front and stays on one page:
// group headers with the line after them (nested headers together, a header
// with its first detail; the captions above lines with their first), a last
// line with the footers after it.
size_t blockEnd(const std::deque<ReportLine>& lines) {
    size_t end = 0;
    while (end < lines.size() &&
           (lines[end].kind == ReportLine::GroupHeader || lines[end].kind == ReportLine::Captions))
        ++end;
    if (end < lines.size())
        ++end;
    // A group's footers go with its last line: a total never opens a page
    // alone under its group's "(continued)" header. Only the footers of the
    // groups that line closes, each outside the one before (a summary's
    // footers, one per group, are its lines and fill pages as lines do), and
    // whatever ends the report after its footer.
    bool reportEnd = false;
    for (size_t k = 0; k < end; ++k)
        reportEnd = reportEnd || lines[k].kind == ReportLine::ReportFooter;
    const auto footer = [&](size_t k) {
        if (k >= lines.size() || !isFooter(lines[k]))
            return false;
        const ReportLine& before = lines[end - 1];
        return reportEnd || lines[k].kind == ReportLine::ReportFooter || !isFooter(before) ||
               lines[k].level < before.level;
    };
    for (;;) {
        if (footer(end))
            ++end;
        else if (end < lines.size() && lines[end].kind == ReportLine::Blank && footer(end + 1))
            end += 2;
        else
            return end;
        reportEnd = reportEnd || lines[end - 1].kind == ReportLine::ReportFooter;
    }
}

// How many of the open group headers a continuation page repeats above
// first, its first line.
size_t headersToRepeat(const ReportLine& first, size_t open) {
    switch (first.kind) {
    case ReportLine::GroupHeader:
        return std::min(size_t(first.level), open);
    case ReportLine::GroupFooter:
        return std::min(size_t(first.level) + 1, open);
    case ReportLine::Detail:
    case ReportLine::Captions:
        return open;
    default:
        return 0;
    }
}

// Cuts lines, given one at a time, into pages by their measured rows and
// hands each page to the sink when it is full: group headers stay with the
// line after them, a group's footers with its last line; a page that
// continues a group starts with the group's headers again, marked
// "(continued)"; no blank line at a page's top. Holds one page and the few
// lines of the block being gathered.
class Paginator {
public:
    Paginator(const RenderedReport& r, PageSink& sink)
        : r_(r), sink_(sink), perPage_(linesPerPage(r)) {}

    void add(ReportLine line) {
        line.rows = r_.layout.lineRows(line, r_.definition);
        ahead_.push_back(std::move(line));
        placeBlocks(false);
    }

    // Returns the page count.
    int finish() {
        placeBlocks(true);
        sink_.page(r_, pages_, page_);
        return pages_ + 1;
    }

private:
    const RenderedReport& r_;
    PageSink& sink_;
    const int perPage_;
    std::deque<ReportLine> ahead_;                // lines not placed yet
    std::vector<ReportLine> page_;                // the page being filled
    std::vector<std::optional<ReportLine>> open_; // the group headers in force, by level
    std::optional<ReportLine> captions_;          // the captions above the lines in force
    int pages_ = 0;                               // pages handed out
    int used_ = 0;                                // rows of the page used
    bool placedAny_ = false;

    // Places every block whose end is known: a block ends at a line that
    // neither a footer nor a blank line before a footer can extend.
    void placeBlocks(bool atEnd) {
        while (!ahead_.empty()) {
            const size_t end = blockEnd(ahead_);
            const bool known =
                atEnd || end + 1 < ahead_.size() ||
                (end + 1 == ahead_.size() && ahead_.back().kind != ReportLine::Blank);
            if (!known)
                return;
            place(end);
        }
    }

    void place(size_t end) {
        int rows = 0;
        for (size_t k = 0; k < end; ++k)
            rows += ahead_[k].rows;
        if (used_ > 0 && used_ + rows > perPage_) {
            sink_.page(r_, pages_++, page_);
            page_.clear();
            used_ = 0;
        }
        const ReportLine& first = ahead_.front();
        if (used_ == 0 && placedAny_) {
            if (first.kind == ReportLine::Blank) {
                ahead_.pop_front();
                return;
            }
            // A continuation page says whose lines it carries.
            const size_t repeat = headersToRepeat(first, open_.size());
            for (size_t lv = 0; lv < repeat; ++lv) {
                if (!open_[lv])
                    continue;
                ReportLine c = *open_[lv];
                c.continued = true;
                c.rows = r_.layout.lineRows(c, r_.definition);
                used_ += c.rows;
                page_.push_back(std::move(c));
            }
            // Lines that go on under their captions get them again.
            if (first.kind == ReportLine::Detail && captions_) {
                ReportLine c = *captions_;
                c.continued = true;
                used_ += c.rows;
                page_.push_back(std::move(c));
            }
        }
        for (size_t k = 0; k < end; ++k) {
            ReportLine& l = ahead_.front();
            if (l.kind == ReportLine::GroupHeader) {
                open_.resize(size_t(l.level) + 1);
                open_[size_t(l.level)] = l;
            } else if (l.kind == ReportLine::GroupFooter) {
                open_.resize(std::min(open_.size(), size_t(l.level)));
            } else if (l.kind == ReportLine::ReportFooter) {
                open_.clear();
            } else if (l.kind == ReportLine::Captions) {
                captions_ = l;
            }
            used_ += l.rows;
            page_.push_back(std::move(l));
            ahead_.pop_front();
        }
        placedAny_ = true;
    }
};

// Keeps every page in the report itself.
class KeptPages : public PageSink {
public:
    explicit KeptPages(RenderedReport& r) : r_(r) {}
    void page(const RenderedReport&, int, std::span<const ReportLine> lines) override {
        r_.pageStarts.push_back(int(r_.lines.size()));
        r_.lines.insert(r_.lines.end(), lines.begin(), lines.end());
    }

private:
    RenderedReport& r_;
};

} // namespace

void ReportRenderer::paginate(RenderedReport& r, PageSink& sink) {
    if (!r.unpaginated)
        return;
    Paginator pages(r, sink);
    LineSpool::Reader reader(*r.unpaginated);
    ReportLine line;
    while (reader.next(line))
        pages.add(std::move(line));
    r.pages = pages.finish();
}

void ReportRenderer::keepPages(RenderedReport& r) {
    r.lines.clear();
    r.pageStarts.clear();
    KeptPages kept(r);
    paginate(r, kept);
    r.unpaginated.reset();
}

} // namespace dalvoria::reports
