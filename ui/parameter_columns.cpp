#include "ui/parameter_columns.h"

#include "io/field_captions.h"
#include "io/text_view.h"
#include "ui/num_text.h"

#include <algorithm>

namespace mokorin::ui {

namespace {

ColumnShow showOf(const PetField& field) {
    switch (field.kind) {
    case FieldKind::Flag: return ColumnShow::Check;
    case FieldKind::Words: return ColumnShow::Words;
    default: return ColumnShow::Numbers;
    }
}

} // namespace

bool ParamColumn::namesPet() const {
    return field->kind == FieldKind::PetReference || field->kind == FieldKind::LifeStone;
}

const std::vector<ParamColumn>& parameterColumns() {
    static const std::vector<ParamColumn> columns = [] {
        std::vector<ParamColumn> c;
        for (const PetField* field : editedFields()) {
            c.push_back({field, fieldCaption(*field), showOf(*field)});
        }
        return c;
    }();
    return columns;
}

QString captionKey(const QString& text) {
    QString key = text.normalized(QString::NormalizationForm_KC);
    key.removeIf([](QChar c) { return c.isSpace(); });
    return key;
}

const ParamColumn* columnCaptioned(const QString& name) {
    static const std::vector<QString> keys = [] {
        std::vector<QString> k;
        for (const ParamColumn& c : parameterColumns()) {
            k.push_back(captionKey(c.caption));
        }
        return k;
    }();
    const QString key = captionKey(name);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) {
            return &parameterColumns()[i];
        }
    }
    return nullptr;
}

const ParamColumn* columnNamed(const QString& name) {
    if (const ParamColumn* captioned = columnCaptioned(name)) {
        return captioned;
    }
    const auto& columns = parameterColumns();
    const auto it = std::ranges::find_if(
        columns, [&](const ParamColumn& c) { return name.toStdString() == c.field->name; });
    return it == columns.end() ? nullptr : &*it;
}

QStringList columnEntries(const ParamColumn& column, int petCount) {
    if (column.field->flag) {
        return flagEntries(*column.field->flag);
    }
    if (!column.field->info) {
        return {QStringLiteral("0"), QStringLiteral("1")};
    }
    QStringList entries = fieldEntries(*column.field->info, petCount);
    for (QString& e : entries) {
        e = e.trimmed();
    }
    return entries;
}

QString columnText(const ParamColumn& column, int value) {
    const std::span<const std::string_view> words = column.field->words;
    if (column.field->flag) {
        return fromView(words[value != 0 ? 1 : 0]);
    }
    if (value >= 0 && value < static_cast<int>(words.size())) {
        return fromView(words[static_cast<std::size_t>(value)]);
    }
    return QString::number(value);
}

std::optional<int> columnValueOf(const PetField& field, const QString& text) {
    const QString t = text.trimmed().normalized(QString::NormalizationForm_KC);
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok) {
        return n;
    }
    for (std::size_t i = 0; i < field.words.size(); ++i) {
        if (fromView(field.words[i]).normalized(QString::NormalizationForm_KC) == t) {
            return static_cast<int>(i);
        }
    }
    if (field.kind == FieldKind::Flag && (t == QStringLiteral("✓") || t == QStringLiteral("○"))) {
        return 1;
    }
    return std::nullopt;
}

} // namespace mokorin::ui
