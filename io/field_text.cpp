/*
 * Puts field values into words and finds fields by name. Caption lookups fold both the stored
 * captions and the name with captionKey, so the two sides compare alike.
 */
#include "io/field_text.h"

#include "io/field_captions.h"
#include "io/text_view.h"

#include <vector>

namespace mokorin {

QString fieldValueText(const PetField& field, int value) {
    const std::span<const std::string_view> words = field.words;
    // Any nonzero value counts as set: 4 still gives words[1], not the number.
    if (field.flag) {
        return fromView(words[value != 0 ? 1 : 0]);
    }
    if (value >= 0 && value < static_cast<int>(words.size())) {
        return fromView(words[static_cast<std::size_t>(value)]);
    }
    return QString::number(value);
}

QString captionKey(const QString& text) {
    QString key = text.normalized(QString::NormalizationForm_KC);
    key.removeIf([](QChar c) { return c.isSpace(); });
    return key;
}

const PetField* editedFieldCaptioned(const QString& name) {
    // Normalising every caption on each lookup would cost a paste of many
    // cells dearly.
    static const std::vector<QString> keys = [] {
        std::vector<QString> k;
        for (const PetField* field : editedFields()) {
            k.push_back(captionKey(fieldCaption(*field)));
        }
        return k;
    }();
    const QString key = captionKey(name);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) {
            // keys[i] was made from editedFields()[i], so that list must keep its order; of equal
            // keys the first wins.
            return editedFields()[i];
        }
    }
    return nullptr;
}

const PetField* fieldNamed(const QString& name) {
    if (const PetField* captioned = editedFieldCaptioned(name)) {
        return captioned;
    }
    // Passed on as typed, not as its key.
    return petFieldNamed(name.toStdString());
}

} // namespace mokorin
