#pragma once
// Counts the document's notices while an action runs: how many there were,
// and how many wrote a PetNo.

#include "document/pet_document.h"

#include <QObject>

#include <functional>

namespace mokorin::test {

struct NoticeCount {
    int notices = 0;
    int petNoWrites = 0;
};

inline NoticeCount countNotices(PetDocument& doc, const std::function<void()>& action) {
    NoticeCount count;
    const QMetaObject::Connection counting =
        QObject::connect(&doc, &PetDocument::changed, [&count](const DocumentChange& c) {
            ++count.notices;
            if (c.touches(Field::PetNo, Field::PetNo + 1)) {
                ++count.petNoWrites;
            }
        });
    action();
    QObject::disconnect(counting);
    return count;
}

} // namespace mokorin::test
