#include "ui/parameter_columns.h"

#include "io/text_view.h"
#include "ui/num_text.h"

namespace mokorin::ui {

namespace {

struct OffsetCaption {
    int offset;
    const char* caption;
};

// The main window's lists, in the order of its frames.
constexpr OffsetCaption BlockLists[] = {
    {Field::Weight, "体重"},
    {Field::GetupHour, "起きる時間（時）"},
    {Field::GetupMin, "起きる時間（分）"},
    {Field::SleepHour, "寝る時間（時）"},
    {Field::SleepMin, "寝る時間（分）"},
    {Field::GetRitsu, "捕まる確率"},
    {Field::ShinkaYears, "進化年齢"},
    {Field::ShinkaRitsu1, "進化のしやすさ（前）"},
    {Field::ShinkaRitsu2, "進化のしやすさ（進化の年齢）"},
    {Field::ShinkaRitsu3, "進化のしやすさ（後）"},
    {Field::Jumyo, "寿命"},
    {Field::GetChance, "ゲットチャンス"},
    {Field::Nouryoku, "能力"},
};

// A condition entry as the conditions dialog lays it out: a value or a
// range, then the mode that compares it.
constexpr OffsetCaption CondValues[] = {
    {Cond::Chinou, "知能"},
    {Cond::Kigen, "機嫌"},
    {Cond::WeightMin, "体重（下限）"},
    {Cond::WeightMax, "体重（上限）"},
    {Cond::OnakaMin, "お腹（下限）"},
    {Cond::OnakaMax, "お腹（上限）"},
    {Cond::Sick, "病気"},
    {Cond::Unchi, "うんち"},
};

QString numbered(const QString& caption, int k) {
    return QStringLiteral("%1 %2").arg(caption).arg(k + 1);
}

std::vector<ParamColumn> makeColumns() {
    std::vector<ParamColumn> columns;
    const auto field = [&](int offset, const QString& caption, const QString& what,
                           const FieldInfo* info) {
        columns.push_back({caption, what, offset, info->width, 0, info, nullptr,
                           info->itemTexts.empty() ? ColumnShow::Numbers : ColumnShow::Words});
    };
    for (const OffsetCaption& b : BlockLists) {
        const QString caption = QString::fromUtf8(b.caption);
        field(b.offset, caption, caption, paramFieldAt(b.offset));
        if (b.offset == Field::GetRitsu) {
            for (int k = 0; k < PlaceCount; ++k) {
                const QString place = fromView(PlaceText[static_cast<std::size_t>(k)]);
                columns.push_back({place, QStringLiteral("捕まる島の場所（%1）").arg(place),
                                   Field::GetPlace, 1, placeBit(k), nullptr, nullptr,
                                   ColumnShow::Check});
            }
        }
    }
    for (int k = 0; k < ConditionCount; ++k) {
        const QString caption = numbered(QStringLiteral("進化するﾍﾟｯﾄ番号"), k);
        field(condField(k, Cond::ShinkaPet), caption, caption, condFieldAt(Cond::ShinkaPet));
    }
    for (int k = 0; k < LifeStoneSlots; ++k) {
        const QString caption = numbered(QStringLiteral("使用ライフストーン番号"), k);
        field(Field::LSUse + Field::LSStride * k, caption, caption, &lifeStoneFields()[0]);
    }
    for (int k = 0; k < LifeStoneSlots; ++k) {
        const QString caption = numbered(QStringLiteral("ライフストーンで進化するﾍﾟｯﾄ番号"), k);
        field(Field::LSShinka + Field::LSStride * k, caption, caption, &lifeStoneFields()[1]);
    }
    for (int k = 0; k < ConditionCount; ++k) {
        for (const OffsetCaption& c : CondValues) {
            const QString caption = numbered(QString::fromUtf8(c.caption), k);
            field(condField(k, c.offset), caption, QStringLiteral("進化条件"),
                  condFieldAt(c.offset));
            // The mode follows the last field it compares.
            for (const CondFlagInfo& flag : condFlagFields()) {
                if ((flag.high < 0 ? flag.low : flag.high) == c.offset) {
                    const QString words =
                        QStringLiteral("%1（%2/%3）")
                            .arg(fromView(flag.caption), fromView(flag.itemTexts[0]),
                                 fromView(flag.itemTexts[1]));
                    columns.push_back({numbered(words, k), QStringLiteral("進化条件"),
                                       condField(k, Cond::CondFlags), 1, flag.mask, nullptr, &flag,
                                       ColumnShow::Words});
                }
            }
        }
    }
    return columns;
}

} // namespace

bool ParamColumn::namesPet() const {
    return field &&
           (field->range == FieldRange::PetOrNone || field->range == FieldRange::PetChoice);
}

const std::vector<ParamColumn>& parameterColumns() {
    static const std::vector<ParamColumn> columns = makeColumns();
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

QString fieldCaption(int offset) {
    for (const OffsetCaption& b : BlockLists) {
        if (b.offset == offset) {
            return QString::fromUtf8(b.caption);
        }
    }
    return {};
}

int columnValue(const PetTable& table, int pet, const ParamColumn& column) {
    if (column.bit != 0) {
        return (table.paramByte(pet, column.offset) & column.bit) != 0 ? 1 : 0;
    }
    return column.width == 2 ? table.paramWord(pet, column.offset)
                             : table.paramByte(pet, column.offset);
}

void setColumnValue(PetTable& table, int pet, const ParamColumn& column, int value) {
    if (column.bit != 0) {
        const std::uint8_t kept =
            table.paramByte(pet, column.offset) & static_cast<std::uint8_t>(~column.bit);
        table.setParamByte(pet, column.offset,
                           static_cast<std::uint8_t>(kept | (value != 0 ? column.bit : 0)));
    } else if (column.width == 2) {
        table.setParamWord(pet, column.offset, static_cast<std::uint16_t>(value));
    } else {
        table.setParamByte(pet, column.offset, static_cast<std::uint8_t>(value));
    }
}

ValueRange columnRange(const ParamColumn& column, int petCount) {
    return column.field ? listRange(*column.field, petCount) : ValueRange{0, 1};
}

bool inColumnRange(const ParamColumn& column, int value, int petCount) {
    const ValueRange r = columnRange(column, petCount);
    return value >= r.low && value <= r.high;
}

QStringList columnEntries(const ParamColumn& column, int petCount) {
    if (column.flag) {
        return flagEntries(*column.flag);
    }
    if (!column.field) {
        return {QStringLiteral("0"), QStringLiteral("1")};
    }
    QStringList entries = fieldEntries(*column.field, petCount);
    for (QString& e : entries) {
        e = e.trimmed();
    }
    return entries;
}

QString columnText(const ParamColumn& column, int value) {
    if (column.flag) {
        return fromView(column.flag->itemTexts[value != 0 ? 1 : 0]);
    }
    if (column.field && !column.field->itemTexts.empty() && value >= 0 &&
        value < static_cast<int>(column.field->itemTexts.size())) {
        return fromView(column.field->itemTexts[static_cast<std::size_t>(value)]);
    }
    return QString::number(value);
}

std::optional<int> columnValueOf(const ParamColumn& column, const QString& text) {
    const QString t = text.trimmed().normalized(QString::NormalizationForm_KC);
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok) {
        return n;
    }
    const auto wordIs = [&](std::string_view word) {
        return fromView(word).normalized(QString::NormalizationForm_KC) == t;
    };
    if (column.flag) {
        for (int i = 0; i < 2; ++i) {
            if (wordIs(column.flag->itemTexts[static_cast<std::size_t>(i)])) {
                return i;
            }
        }
    }
    if (column.field) {
        for (std::size_t i = 0; i < column.field->itemTexts.size(); ++i) {
            if (wordIs(column.field->itemTexts[i])) {
                return static_cast<int>(i);
            }
        }
    }
    if (column.show == ColumnShow::Check &&
        (t == QStringLiteral("✓") || t == QStringLiteral("○"))) {
        return 1;
    }
    return std::nullopt;
}

} // namespace mokorin::ui
