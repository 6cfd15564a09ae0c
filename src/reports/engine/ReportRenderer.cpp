#include "ReportRenderer.h"

#include "ReportError.h"
#include "ValueFormat.h"
#include "data/DateText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace dalvoria::reports {

namespace {

int indexOfField(std::vector<FieldRef>& fields, const FieldRef& f) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == f)
            return int(i);
    fields.push_back(f);
    return int(fields.size()) - 1;
}

QString keyOf(const QString& table) {
    const auto& s = data::Schema::instance();
    if (const auto* t = s.table(table))
        return t->counter() ? t->name + "." + t->counter()->name : QString();
    if (const auto* v = s.view(table))
        return v->name + "." + v->keyField;
    return {};
}

} // namespace

QString RenderedReport::title() const { return evaluate(definition.title, 0); }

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
        case TemplatePart::Field:
            break; // page lines have no current record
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
    out.push_back({HeaderLine::Info, "Printed: " + data::toShortDate(printDate),
                   QString("Page %1 of %2").arg(page + 1).arg(pageCount())});
    QStringList captions;
    for (const auto& c : definition.columns)
        captions << c.caption;
    out.push_back({HeaderLine::Columns, captions.join(u'\t'), {}});
    return out;
}

QString ReportRenderer::querySql(const ReportDefinition& def, const CompiledFormula& selection,
                                 std::vector<FieldRef>* fieldsOut) {
    std::vector<FieldRef> fields;
    for (const auto& c : def.columns)
        indexOfField(fields, c.field);
    for (const auto& g : def.groups) {
        indexOfField(fields, g.field);
        for (const Template* t : {&g.header, &g.footer})
            for (const auto& p : *t)
                if (p.kind == TemplatePart::Field)
                    indexOfField(fields, p.field);
    }
    QStringList cols;
    for (const auto& f : fields)
        cols << f.sql();
    QString sql = "SELECT " + cols.join(", ") + " FROM " + def.from;
    for (const auto& j : def.joins)
        sql += (j.left ? " LEFT JOIN " : " JOIN ") + j.table + " ON " + j.from.sql() + " = " + j.to.sql();
    QStringList where;
    if (!def.whereCompiled.sql.isEmpty())
        where << def.whereCompiled.sql;
    if (!selection.sql.isEmpty())
        where << selection.sql;
    if (!where.isEmpty())
        sql += " WHERE " + where.join(" AND ");
    QStringList order;
    for (const auto& g : def.groups)
        order << g.field.sql();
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

std::shared_ptr<RenderedReport> ReportRenderer::render(QSqlDatabase db, const ReportDefinition& def,
                                                       const RenderRequest& request) {
    auto r = std::make_shared<RenderedReport>();
    r->definition = def;
    r->layout = ReportLayout::forDefinition(def);
    r->printDate = request.printDate;
    for (const auto& f : def.formulas)
        r->formulas[f.name.toUpper()] = f.defaultValue;
    for (auto it = request.formulas.begin(); it != request.formulas.end(); ++it)
        r->formulas[it.key().toUpper()] = it.value();

    auto refused = [&](const QSqlQuery& q) {
        return ReportError(rerr::Query, "The database refused the report's query: " + q.lastError().text());
    };

    {
        QSqlQuery q(db);
        if (!q.exec("SELECT * FROM Company ORDER BY rowid LIMIT 1"))
            throw refused(q);
        if (q.next()) {
            const auto* table = data::Schema::instance().table("Company");
            for (const auto& f : table->fields) {
                const int i = q.record().indexOf(f.name);
                if (i >= 0)
                    r->company[f.name] = formatValue(q.value(i), f.type, defaultFormat(f.type));
            }
        }
    }

    std::vector<FieldRef> fields;
    const QString sql = querySql(def, request.selection, &fields);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw refused(q);
    const QVariantList params = def.whereCompiled.params + request.selection.params;
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec())
        throw refused(q);

    const size_t nCols = def.columns.size();
    const size_t nGroups = def.groups.size();
    std::vector<int> colIndex;
    for (const auto& c : def.columns)
        colIndex.push_back(indexOfField(fields, c.field));
    std::vector<int> groupIndex;
    for (const auto& g : def.groups)
        groupIndex.push_back(indexOfField(fields, g.field));

    // Totals per group level, and one more for the whole report.
    std::vector<std::vector<ColumnTotal>> totals(nGroups + 1, std::vector<ColumnTotal>(nCols));
    std::vector<QVariant> current(fields.size());
    std::vector<QVariant> previous;
    bool any = false;

    auto templateText = [&](const Template& t, const std::vector<QVariant>& row) {
        QString out;
        for (const auto& p : t) {
            if (p.kind == TemplatePart::Field) {
                const int i = indexOfField(fields, p.field);
                out += formatValue(row[size_t(i)], p.field.type, defaultFormat(p.field.type));
            } else {
                out += r->evaluate({p}, 0);
            }
        }
        return out;
    };
    // A footer's label goes on the left of its first total; when it is
    // longer than that room (counted in characters, as the text output
    // lays it out), it gets a line of its own above the totals.
    int labelRoom = 0;
    for (const auto& c : def.columns) {
        if (c.total != TotalKind::None)
            break;
        labelRoom += c.width + 2;
    }
    labelRoom = def.hasTotals() ? std::max(0, labelRoom - 1) : 1000;
    auto footerLine = [&](ReportLine::Kind kind, int level, const QString& label, const std::vector<ColumnTotal>& t) {
        ReportLine l;
        l.kind = kind;
        l.level = level;
        l.label = label;
        if (label.simplified().size() > labelRoom) {
            r->lines.push_back(l);
            l.label.clear();
        }
        for (size_t c = 0; c < nCols; ++c)
            l.cells << t[c].text(def.columns[c].total, def.columns[c].format);
        r->lines.push_back(std::move(l));
    };
    auto closeGroups = [&](size_t fromLevel) {
        for (size_t lv = nGroups; lv-- > fromLevel;) {
            const GroupDef& g = def.groups[lv];
            if (!g.footer.empty())
                footerLine(ReportLine::GroupFooter, int(lv), templateText(g.footer, previous), totals[lv]);
            if (lv == 0)
                r->lines.push_back({ReportLine::Blank, 0, {}, {}});
            for (auto& t : totals[lv])
                t.reset();
        }
    };

    while (q.next()) {
        for (size_t i = 0; i < fields.size(); ++i)
            current[i] = q.value(int(i));
        size_t changed = nGroups;
        if (!any)
            changed = 0;
        else
            for (size_t lv = 0; lv < nGroups; ++lv)
                if (current[size_t(groupIndex[lv])] != previous[size_t(groupIndex[lv])]) {
                    changed = lv;
                    break;
                }
        if (any && changed < nGroups)
            closeGroups(changed);
        for (size_t lv = changed; lv < nGroups; ++lv)
            if (!def.groups[lv].header.empty())
                r->lines.push_back({ReportLine::GroupHeader, int(lv), templateText(def.groups[lv].header, current), {}});
        for (size_t c = 0; c < nCols; ++c) {
            const QVariant& v = current[size_t(colIndex[c])];
            for (auto& level : totals)
                level[c].add(v, def.columns[c].field.type);
        }
        if (def.showDetail || request.spreadsheet) {
            ReportLine l;
            std::vector<XlsValue> xls;
            for (size_t c = 0; c < nCols; ++c) {
                const ColumnDef& col = def.columns[c];
                const QVariant& v = current[size_t(colIndex[c])];
                if (def.showDetail)
                    l.cells << formatValue(v, col.field.type, col.format);
                if (request.spreadsheet)
                    xls.push_back(xlsValue(v, col.field.type, col.format));
            }
            if (def.showDetail)
                r->lines.push_back(std::move(l));
            if (request.spreadsheet)
                r->xlsRows.push_back(std::move(xls));
        }
        ++r->recordCount;
        previous = current;
        any = true;
    }
    if (any)
        closeGroups(0);
    if (def.hasTotals() || !def.reportFooter.empty()) {
        const QString label = def.reportFooter.empty() ? QStringLiteral("Grand Total") : r->evaluate(def.reportFooter, 0);
        footerLine(ReportLine::ReportFooter, 0, label, totals[nGroups]);
    }
    while (!r->lines.empty() && r->lines.back().kind == ReportLine::Blank)
        r->lines.pop_back();
    paginate(*r);
    return r;
}

void ReportRenderer::paginate(RenderedReport& r) {
    r.pageStarts.assign(1, 0); // the header depends on the page count only in its text, not its height
    qreal header = 0;
    for (const auto& h : r.pageHeader(0))
        header += r.layout.lineHeight(h.style);
    header += r.layout.bodyLine / 2; // the gap under the column captions
    const int perPage = std::max(1, int(std::floor((r.layout.bodyHeight() - header) / r.layout.bodyLine)));
    std::vector<int> starts{0};
    int used = 0;
    std::vector<ReportLine> kept;
    kept.reserve(r.lines.size());
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const ReportLine& l = r.lines[i];
        if (used == perPage) {
            starts.push_back(int(kept.size()));
            used = 0;
        }
        if (used == 0 && l.kind == ReportLine::Blank && !kept.empty())
            continue;
        // A group header on the page's last line goes over with its group.
        if (used == perPage - 1 && l.kind == ReportLine::GroupHeader && perPage > 1 && i + 1 < r.lines.size()) {
            starts.push_back(int(kept.size()));
            used = 0;
        }
        kept.push_back(l);
        ++used;
    }
    r.lines = std::move(kept);
    r.pageStarts = std::move(starts);
}

} // namespace dalvoria::reports
