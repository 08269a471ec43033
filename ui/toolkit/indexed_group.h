#pragma once
// Indexed control groups: several controls of one kind share one handler,
// which receives the index of the control that raised the event. The
// handler is a member function of the receiver, or any callable taking the
// receiver, the index and the signal's arguments.

#include <QObject>

#include <cstddef>
#include <functional>
#include <vector>

namespace mokorin::ui {

template <typename Control, typename Signal, typename Receiver, typename Handler>
void connectIndexed(const std::vector<Control*>& group, Signal signal, Receiver* receiver,
                    Handler handler) {
    for (std::size_t i = 0; i < group.size(); ++i) {
        const int index = static_cast<int>(i);
        QObject::connect(group[i], signal, receiver, [receiver, handler, index](auto... args) {
            std::invoke(handler, receiver, index, args...);
        });
    }
}

} // namespace mokorin::ui
