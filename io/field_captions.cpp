/*
 * Builds the Japanese text for a field from its caption key: out of the table here, out of
 * PlaceText by index, or out of the words of its flag. Fields of entries and slots then get a
 * number counted from 1. Step names reuse these captions, except that condition fields share one
 * name. Both groups are told by comparing keys, so the order of CaptionKey matters.
 */
#include "io/field_captions.h"

#include "io/text_view.h"

namespace mokorin {

namespace {

struct Caption {
    CaptionKey key;
    const char* text;
};

// Half-width katakana as the windows have always shown them.
constexpr Caption Captions[] = {
    {CaptionKey::Weight, "体重"},
    {CaptionKey::GetupHour, "起きる時間（時）"},
    {CaptionKey::GetupMin, "起きる時間（分）"},
    {CaptionKey::SleepHour, "寝る時間（時）"},
    {CaptionKey::SleepMin, "寝る時間（分）"},
    {CaptionKey::GetRitsu, "捕まる確率"},
    {CaptionKey::ShinkaYears, "進化年齢"},
    {CaptionKey::ShinkaRitsu1, "進化のしやすさ（前）"},
    {CaptionKey::ShinkaRitsu2, "進化のしやすさ（進化の年齢）"},
    {CaptionKey::ShinkaRitsu3, "進化のしやすさ（後）"},
    {CaptionKey::Jumyo, "寿命"},
    {CaptionKey::GetChance, "ゲットチャンス"},
    {CaptionKey::Nouryoku, "能力"},
    {CaptionKey::ShinkaPet, "進化するﾍﾟｯﾄ番号"},
    {CaptionKey::LSUse, "使用ライフストーン番号"},
    {CaptionKey::LSShinka, "ライフストーンで進化するﾍﾟｯﾄ番号"},
    {CaptionKey::Chinou, "知能"},
    {CaptionKey::Kigen, "機嫌"},
    {CaptionKey::WeightMin, "体重（下限）"},
    {CaptionKey::WeightMax, "体重（上限）"},
    {CaptionKey::OnakaMin, "お腹（下限）"},
    {CaptionKey::OnakaMax, "お腹（上限）"},
    {CaptionKey::Sick, "病気"},
    {CaptionKey::Unchi, "うんち"},
};

QString captionText(CaptionKey key) {
    for (const Caption& c : Captions) {
        if (c.key == key) {
            return QString::fromUtf8(c.text);
        }
    }
    // A key without a row in Captions gives an empty caption, not an error.
    return {};
}

// The fields of the three entries and slots carry their number.
QString numbered(const QString& caption, int index) {
    // Index 0 reads as 1. The caption goes in first, so a "%2" inside it would be replaced too.
    return QStringLiteral("%1 %2").arg(caption).arg(index + 1);
}

// Holds for ShinkaPet and every key declared after it; a key whose caption takes no number belongs
// before it.
bool ofEntryOrSlot(const PetField& field) {
    return field.caption >= CaptionKey::ShinkaPet;
}

} // namespace

QString fieldCaption(const PetField& field) {
    switch (field.caption) {
    case CaptionKey::None: return {};
    case CaptionKey::Island: return fromView(PlaceText[static_cast<std::size_t>(field.index)]);
    case CaptionKey::CondMode:
        // Needs field.flag set; itemTexts[0] words the clear flag, itemTexts[1] the set one.
        return numbered(QStringLiteral("%1（%2/%3）")
                            .arg(fromView(field.flag->caption), fromView(field.flag->itemTexts[0]),
                                 fromView(field.flag->itemTexts[1])),
                        field.index);
    default: break;
    }
    const QString caption = captionText(field.caption);
    return ofEntryOrSlot(field) ? numbered(caption, field.index) : caption;
}

QString fieldStepName(const PetField& field) {
    if (field.caption == CaptionKey::Island) {
        return QStringLiteral("捕まる島の場所（%1）").arg(fieldCaption(field));
    }
    // A condition's values and modes are steps of the conditions as a whole.
    if (field.caption >= CaptionKey::Chinou) {
        return QStringLiteral("進化条件");
    }
    return fieldCaption(field);
}

// The slot is shown as it is, from 0, and must be below FrameCount: it indexes FrameCaption
// unchecked.
QString frameTitle(int slot) {
    return QStringLiteral("コマ %1（%2）")
        .arg(slot)
        .arg(fromView(FrameCaption[static_cast<std::size_t>(slot)]));
}

} // namespace mokorin
