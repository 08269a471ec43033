/*
 * Fetches clipboard bytes over a private xcb connection. readX11Clipboard connects, makes a
 * Requestor, asks the owner for its list of targets, matches that list against the wanted formats
 * and converts the first match the owner does not refuse. Requestor::convert runs one exchange:
 * delete the old property, send the request, await the notify, then take the property, going on
 * part by part when the owner announces an incremental transfer. The waits for the owner share one
 * deadline, and waitFor throws away events it was not asked for, so conversions must run one after
 * another.
 */
#include "ui/toolkit/x11_selection.h"

#include "ui/toolkit/selection_parts.h"

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace mokorin::ui {

namespace {

using Clock = std::chrono::steady_clock;

// xcb hands out replies and events as malloc'd blocks, so they need free, not delete.
struct FreeWithFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Owned = std::unique_ptr<T, FreeWithFree>;

// Pipelined intern of `names`; none on a broken connection.
std::vector<xcb_atom_t> internAtoms(xcb_connection_t* c, const std::vector<std::string>& names) {
    // All requests go out before the first reply is awaited, so the names cost about one round
    // trip together instead of one each.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    for (const std::string& n : names) {
        cookies.push_back(xcb_intern_atom(c, 0, static_cast<std::uint16_t>(n.size()), n.data()));
    }
    std::vector<xcb_atom_t> atoms;
    for (const auto cookie : cookies) {
        // A failed reply still adds an entry: the Requestor constructor indexes the result by
        // position.
        const Owned<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(c, cookie, nullptr)};
        atoms.push_back(reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
    }
    return atoms;
}

std::vector<std::string> atomNames(xcb_connection_t* c, const std::vector<xcb_atom_t>& atoms) {
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    cookies.reserve(atoms.size());
    for (const xcb_atom_t a : atoms) {
        cookies.push_back(xcb_get_atom_name(c, a));
    }
    std::vector<std::string> names;
    for (const auto cookie : cookies) {
        const Owned<xcb_get_atom_name_reply_t> reply{xcb_get_atom_name_reply(c, cookie, nullptr)};
        // The name in the reply has no terminating zero, hence the explicit length. A failed
        // lookup adds an empty name, which keeps each name at the index of its atom.
        names.push_back(reply ? std::string(xcb_get_atom_name_name(reply.get()),
                                            static_cast<std::size_t>(
                                                xcb_get_atom_name_name_length(reply.get())))
                              : std::string());
    }
    return names;
}

bool matches(const std::string& wanted, const std::string& offered) {
    if (wanted.size() >= 2 && wanted.compare(wanted.size() - 2, 2, "/*") == 0) {
        return offered.size() > wanted.size() - 1 &&
               offered.compare(0, wanted.size() - 1, wanted, 0, wanted.size() - 1) == 0;
    }
    return wanted == offered;
}

// One window of our own on our own connection, which the owner writes to.
class Requestor {
  public:
    enum class Got { Data, Refused, NoAnswer, TooLarge };

    Requestor(xcb_connection_t* c, const xcb_screen_t& screen, Clock::time_point deadline,
              std::size_t maxBytes)
        : c_(c), window_(xcb_generate_id(c)), deadline_(deadline), maxBytes_(maxBytes) {
        // Without this mask the server would send no PropertyNotify, and a transfer in parts would
        // wait until the deadline.
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, 0, window_, screen.root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        const auto atoms =
            internAtoms(c_, {"CLIPBOARD", "TARGETS", "INCR", "MOKORIN_CLIPBOARD_READ"});
        clipboard_ = atoms[0];
        targets_ = atoms[1];
        incr_ = atoms[2];
        property_ = atoms[3];
    }
    // The connection must still be open here, so a Requestor has to be destroyed before it is
    // closed.
    ~Requestor() { xcb_destroy_window(c_, window_); }

    bool hasOwner() {
        const Owned<xcb_get_selection_owner_reply_t> reply{
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard_), nullptr)};
        return reply && reply->owner != XCB_WINDOW_NONE;
    }

    xcb_atom_t targets() const { return targets_; }

    // Asks the owner for the clipboard as `target`, into `out`.
    Got convert(xcb_atom_t target, std::string& out) {
        out.clear();
        // Anything left from an earlier conversion goes first, so that it cannot be taken for the
        // new answer.
        xcb_delete_property(c_, window_, property_);
        xcb_convert_selection(c_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
        // waitFor sleeps on the socket; a request still in xcb's output buffer would never reach
        // the owner.
        xcb_flush(c_);
        const auto notify = waitFor([&](const xcb_generic_event_t& e) {
            // The top bit marks events sent by another client, which is how an owner delivers its
            // SelectionNotify; it is masked off before comparing.
            if ((e.response_type & 0x7f) != XCB_SELECTION_NOTIFY) {
                return false;
            }
            const auto& n = reinterpret_cast<const xcb_selection_notify_event_t&>(e);
            return n.requestor == window_ && n.selection == clipboard_;
        });
        if (!notify) {
            return Got::NoAnswer;
        }
        if (reinterpret_cast<const xcb_selection_notify_event_t*>(notify.get())->property ==
            XCB_ATOM_NONE) {
            return Got::Refused;
        }
        xcb_atom_t type = XCB_ATOM_NONE;
        // Both a failure and data sent whole end here; only the INCR type goes on to the loop.
        // Taking that first property also deleted it, which tells the owner to begin.
        if (const Got got = takeProperty(out, type); got != Got::Data || type != incr_) {
            return got;
        }
        // Sent in parts: deleting the property asks for the next.
        out.clear();
        SelectionParts parts(maxBytes_);
        for (;;) {
            // Our own deletions raise PropertyNotify too, with another state, so only new values
            // count as a part.
            const auto part = waitFor([&](const xcb_generic_event_t& e) {
                if ((e.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
                    return false;
                }
                const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
                return p.window == window_ && p.atom == property_ &&
                       p.state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!part) {
                return Got::NoAnswer;
            }
            std::string chunk;
            // A zero-length property is Data with an empty chunk, so the end mark of an INCR
            // transfer reaches parts.add like any other part.
            if (const Got got = takeProperty(chunk, type); got != Got::Data) {
                return got;
            }
            switch (parts.add(chunk)) {
            case SelectionParts::Step::More: break;
            case SelectionParts::Step::Done: out = parts.take(); return Got::Data;
            case SelectionParts::Step::TooLarge: return Got::TooLarge;
            }
        }
    }

  private:
    // Reads the property the owner wrote and deletes it.
    Got takeProperty(std::string& out, xcb_atom_t& type) {
        // The request counts 4-byte words and reads slightly past the limit. With maxBytes 10 it
        // asks for 3 words: an 11-byte property arrives whole and fails the length check, a
        // 13-byte one leaves bytes_after above zero.
        const auto words = static_cast<std::uint32_t>(maxBytes_ / 4 + 1);
        const Owned<xcb_get_property_reply_t> reply{xcb_get_property_reply(
            c_, xcb_get_property(c_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
            nullptr)};
        if (!reply) {
            return Got::Refused;
        }
        if (reply->bytes_after > 0) {
            return Got::TooLarge;
        }
        type = reply->type;
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        if (length > maxBytes_) {
            return Got::TooLarge;
        }
        out.assign(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
        return Got::Data;
    }

    // The first event `wanted` accepts; null once the deadline has passed.
    template <typename Pred> Owned<xcb_generic_event_t> waitFor(Pred wanted) {
        for (;;) {
            // Queued events are looked at before the clock, so an answer already received counts
            // even if the deadline has just passed. Events the predicate rejects are freed and
            // lost.
            while (Owned<xcb_generic_event_t> e{xcb_poll_for_event(c_)}) {
                if (wanted(*e)) {
                    return e;
                }
            }
            // Rounded up, so 0.4 ms left becomes a 1 ms wait; rounded down it would be 0 and end
            // the wait early.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
            // A broken connection makes poll return at once, so without the error test the loop
            // would spin until the deadline.
            if (xcb_connection_has_error(c_) || left.count() <= 0) {
                return nullptr;
            }
            pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
            (void)poll(&fd, 1, static_cast<int>(left.count()));
        }
    }

    xcb_connection_t* c_;
    xcb_window_t window_;
    Clock::time_point deadline_;
    std::size_t maxBytes_;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE, targets_ = XCB_ATOM_NONE, incr_ = XCB_ATOM_NONE,
               property_ = XCB_ATOM_NONE;
};

SelectionRead::Outcome outcomeOf(Requestor::Got got) {
    switch (got) {
    case Requestor::Got::Data: return SelectionRead::Outcome::Read;
    case Requestor::Got::Refused: return SelectionRead::Outcome::NoFormat;
    case Requestor::Got::NoAnswer: return SelectionRead::Outcome::NoAnswer;
    case Requestor::Got::TooLarge: return SelectionRead::Outcome::TooLarge;
    }
    return SelectionRead::Outcome::NoFormat;
}

} // namespace

SelectionRead readX11Clipboard(const std::string& display, const std::vector<std::string>& wanted,
                               std::chrono::milliseconds limit, std::size_t maxBytes) {
    // Taken before connecting, so time spent on the connection comes off the time left for the
    // owner.
    const Clock::time_point deadline = Clock::now() + limit;
    int screenNumber = 0;
    // xcb_connect returns an object even on failure, which must still be released, so the deleter
    // is in place before the error check.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection{
        xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber), &xcb_disconnect};
    xcb_connection_t* c = connection.get();
    if (xcb_connection_has_error(c)) {
        return {SelectionRead::Outcome::NoDisplay, {}, {}};
    }
    // Steps to the screen the display name selects; running out of screens counts as no display.
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return {SelectionRead::Outcome::NoDisplay, {}, {}};
    }
    // Declared after `connection`, so it is destroyed first and its window goes while the
    // connection is open.
    Requestor requestor(c, *screens.data, deadline, maxBytes);
    if (!requestor.hasOwner()) {
        return {SelectionRead::Outcome::NoOwner, {}, {}};
    }

    std::string list;
    if (const auto got = requestor.convert(requestor.targets(), list);
        got != Requestor::Got::Data) {
        return {outcomeOf(got), {}, {}};
    }
    // The list is packed 32-bit atoms, so 12 bytes give 3. They are copied out because the
    // string's bytes may not be read in place as atoms.
    std::vector<xcb_atom_t> offeredAtoms(list.size() / sizeof(xcb_atom_t));
    std::memcpy(offeredAtoms.data(), list.data(), offeredAtoms.size() * sizeof(xcb_atom_t));
    const std::vector<std::string> offered = atomNames(c, offeredAtoms);

    // The caller's order outranks the owner's: every offer is tried against the first wanted
    // format before the second is looked at.
    for (const std::string& w : wanted) {
        for (std::size_t i = 0; i < offered.size(); ++i) {
            if (!matches(w, offered[i])) {
                continue;
            }
            SelectionRead read{SelectionRead::Outcome::Read, offered[i], {}};
            const auto got = requestor.convert(offeredAtoms[i], read.bytes);
            // A refusal moves on to the next match, which for a pattern may be another offer of
            // the same kind.
            if (got == Requestor::Got::Refused) {
                continue;
            }
            // Too large or unanswered ends the search instead of trying further formats; `bytes`
            // is then empty, as convert cleared it.
            read.outcome = outcomeOf(got);
            return read;
        }
    }
    return {SelectionRead::Outcome::NoFormat, {}, {}};
}

// The header needs no Xlib include thanks to the void*, but the pointer must really be a Display*.
// The null checks matter because a std::string cannot be built from a null pointer.
std::string x11DisplayName(void* xlibDisplay) {
    const char* name = xlibDisplay ? XDisplayString(static_cast<Display*>(xlibDisplay)) : nullptr;
    return name ? name : "";
}

} // namespace mokorin::ui
