// Pasting from another program's clipboard on a real X server (an Xvfb of
// the test's own): an owner that never answers, one that answers in one
// piece or in parts, and the formats it offers.
#include "main_window_fixture.h"

#include "data/frame_pixels.h"
#include "frames/frame_drawing.h"
#include "ui/application_setup.h"
#include "ui/frame_cell.h"
#include "ui/frame_painter.h"
#include "ui/parameter_table_model.h"
#include "ui/parameter_table_window.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTimer>

#include "support/xvfb.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace mokorin::test {

namespace {

// Another program holding the clipboard, on a connection of its own. It
// counts the questions it is asked; it answers them only if told to, and
// sends data longer than `part` bytes in parts of that size.
class ClipboardOwner {
  public:
    // One format the owner can hand over. The format name is interned as an X atom and serves both
    // as the target a reader asks for and as the type of the property written in reply.
    struct Offer {
        std::string format;
        std::string bytes;
    };

    // Connects to the display named by DISPLAY, which main() points at the test's own server. With
    // `answers` false, requests are counted and dropped. A `part` of 0 sends every offer whole.
    ClipboardOwner(std::vector<Offer> offers, bool answers, std::size_t part = 0)
        : offers_(std::move(offers)), answers_(answers), part_(part),
          c_(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        // A selection must belong to a window, so this one exists only to be the owner. It is
        // never mapped, and an input-only window takes depth 0.
        xcb_create_window(c_, 0, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        clipboard_ = atom("CLIPBOARD");
        targets_ = atom("TARGETS");
        incr_ = atom("INCR");
        // `offerAtoms_` runs parallel to `offers_`: answer() finds a requested atom here and uses
        // its index to get the bytes there, so both must keep the same order and length.
        for (const Offer& o : offers_) {
            offerAtoms_.push_back(atom(o.format));
        }
        // xcb only queues the request. The flush sends it at once, so that the change of owner is
        // already on its way when the constructor returns.
        xcb_set_selection_owner(c_, window_, clipboard_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        // The thread starts last because serve() reads the atoms and the offers without a lock.
        // From here until the join in the destructor, the connection is used by that thread alone.
        thread_ = std::thread([this] { serve(); });
    }
    // serve() looks at `stop_` at least about every 20 ms when idle, so the join is short. It must
    // come before the disconnect, since the thread still uses the connection. Closing the
    // connection destroys the window, and with it this owner's hold on the clipboard.
    ~ClipboardOwner() {
        stop_ = true;
        thread_.join();
        xcb_disconnect(c_);
    }
    // Read by the test's thread while serve() may be counting, hence the atomic.
    int questions() const { return questions_; }

  private:
    // Makes a round trip to the server. The 0 asks it to create the atom if nobody has named it
    // yet; the same name gives the same atom on every connection, which is how this owner and Qt
    // agree on formats. The reply is allocated by xcb and freed here.
    xcb_atom_t atom(const std::string& name) {
        auto* reply = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr);
        const xcb_atom_t a = reply->atom;
        std::free(reply);
        return a;
    }

    // Runs on the owner's thread: waits for the socket, empties the event queue, then flushes the
    // replies of that round together.
    void serve() {
        while (!stop_) {
            // The timeout of 20 ms bounds how long a quiet connection can keep the loop from
            // seeing `stop_`.
            pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
            (void)poll(&fd, 1, 20);
            // Drains every queued event, because xcb may read several from the socket at once and
            // poll() would not wake for those it already holds.
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                // The top bit marks an event sent by another client with SendEvent; without the
                // mask such an event would match no type below.
                const int type = e->response_type & 0x7f;
                if (type == XCB_SELECTION_REQUEST) {
                    // Counted before the check of `answers_`, so a silent owner counts too. A
                    // request for the list of targets is a question like any other.
                    ++questions_;
                    if (answers_) {
                        answer(*reinterpret_cast<xcb_selection_request_event_t*>(e));
                    }
                } else if (type == XCB_PROPERTY_NOTIFY) {
                    // The owner's own window selects no events, so property events arrive only
                    // from a reader's window, after answer() has asked for them there.
                    nextPart(*reinterpret_cast<xcb_property_notify_event_t*>(e));
                }
                std::free(e);
            }
            xcb_flush(c_);
        }
    }

    // Answers one request in the order the selection protocol needs: the data is stored in the
    // property on the reader's window first, then the notify tells the reader to fetch it.
    void answer(const xcb_selection_request_event_t& r) {
        xcb_atom_t property = r.property;
        if (r.target == targets_) {
            // The list names TARGETS itself and then each offer in its given order. The items are
            // 32 bits wide, so the length passed is the number of atoms and not of bytes.
            std::vector<xcb_atom_t> list{targets_};
            list.insert(list.end(), offerAtoms_.begin(), offerAtoms_.end());
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32,
                                static_cast<std::uint32_t>(list.size()), list.data());
        } else if (const auto o = std::find(offerAtoms_.begin(), offerAtoms_.end(), r.target);
                   o != offerAtoms_.end()) {
            const std::string& bytes =
                offers_[static_cast<std::size_t>(o - offerAtoms_.begin())].bytes;
            // Too long for one piece: the property gets the type INCR and holds only the total
            // size. The data follows from nextPart(), one part for each time the reader deletes
            // the property. With parts of 50, an offer of 50 bytes still goes whole and one of 51
            // goes in parts.
            if (part_ > 0 && bytes.size() > part_) {
                const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                // Must come before the property is written, or the reader's first deletion could
                // go unseen and the transfer would stall. Event masks are kept per client, so this
                // leaves the reader's own selection on its window as it was.
                xcb_change_window_attributes(c_, r.requestor, XCB_CW_EVENT_MASK, &events);
                const auto size = static_cast<std::uint32_t>(bytes.size());
                xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, incr_, 32, 1,
                                    &size);
                // Keeps a copy of the bytes and starts at 0, since the INCR property carried none
                // of them. There is room for one transfer at a time; a new one replaces the old.
                sending_ = {r.requestor, property, r.target, bytes, 0};
            } else {
                xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, r.target, 8,
                                    static_cast<std::uint32_t>(bytes.size()), bytes.data());
            }
        } else {
            // A format that was not offered: a notify with no property is how the protocol says
            // that the conversion was refused.
            property = XCB_ATOM_NONE;
        }
        // The other fields repeat the request, so the reader can match the answer to its question;
        // only `property` carries the outcome.
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = r.time;
        notify.requestor = r.requestor;
        notify.selection = r.selection;
        notify.target = r.target;
        notify.property = property;
        // With an empty event mask the server delivers the event to the client that created the
        // reader's window, whatever events that client has selected.
        xcb_send_event(c_, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
    }

    // The reader deleted the last part: the next one, and an empty one at
    // the end.
    void nextPart(const xcb_property_notify_event_t& p) {
        // The owner's own writes raise property events on the same window, with the state for a
        // new value. Going on at those would overwrite a part before the reader had taken it, so
        // only a deletion counts.
        if (!sending_ || p.window != sending_->window || p.atom != sending_->property ||
            p.state != XCB_PROPERTY_DELETE) {
            return;
        }
        // For 120 bytes in parts of 50, successive deletions give 50, 50, 20 and then 0. The part
        // of length 0 is what tells the reader that the data is complete.
        const std::size_t n = std::min(part_, sending_->bytes.size() - sending_->sent);
        // The parts carry the real format as their type; INCR was only the announcement.
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, sending_->window, sending_->property,
                            sending_->type, 8, static_cast<std::uint32_t>(n),
                            sending_->bytes.data() + sending_->sent);
        sending_->sent += n;
        if (n == 0) {
            // The transfer is over, so the reader's deletion of the empty part finds nothing to
            // send and is ignored.
            sending_.reset();
        }
    }

    // An incremental transfer under way. `sent` counts the bytes already written and never passes
    // the size of `bytes`.
    struct Sending {
        xcb_window_t window;
        xcb_atom_t property, type;
        std::string bytes;
        std::size_t sent;
    };

    std::vector<Offer> offers_;
    bool answers_;
    std::size_t part_;
    xcb_connection_t* c_;
    xcb_window_t window_ = 0;
    xcb_atom_t clipboard_ = 0, targets_ = 0, incr_ = 0;
    std::vector<xcb_atom_t> offerAtoms_;
    // Empty while no transfer is under way. Only the owner's thread touches it, so it needs no
    // lock.
    std::optional<Sending> sending_;
    std::atomic<bool> stop_{false};
    std::atomic<int> questions_{0};
    std::thread thread_;
};

// The image is written to memory through the buffer, which fills `bytes`; no file is involved.
std::string pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A checked frame, its header as a stored frame has it.
FrameData checkerFrame() {
    FrameData f{FrameSide, 0, FrameSide, 0};
    // Starts behind the header so that the size bytes stay as set. 0x55 and 0xAA are bitwise
    // opposites, so data shifted by one byte would not compare equal.
    for (std::size_t i = FrameHeaderBytes; i < f.size(); ++i) {
        f[i] = static_cast<std::uint8_t>(i % 2 ? 0xAA : 0x55);
    }
    return f;
}

// The whole frame, header included, as the program's own format carries it. The length is passed
// because the data contains zero bytes.
std::string bytesOf(const FrameData& f) {
    return std::string(reinterpret_cast<const char*>(f.data()), f.size());
}

// Each test starts with a freshly opened file and no owner; it creates its ClipboardOwner itself
// and calls waitForOtherOwner() before it pastes.
class X11ClipboardTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        open(makeFile(QStringLiteral("five.MKC"), 5));
    }
    // Reads the frame from the document and not from a widget, for whichever pet is current.
    FrameData frame(int slot) {
        return frameOf(doc->pets().PetImage[static_cast<std::size_t>(doc->currentPet())], slot);
    }
    // Waits until the clipboard no longer belongs to this program.
    static void waitForOtherOwner() {
        // The other owner takes the clipboard on its own connection, and Qt learns of it only by
        // handling an event. A paste before that could still read what this program itself had put
        // there. If this program holds nothing, the wait ends at the first look.
        ASSERT_TRUE(
            QTest::qWaitFor([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, 5000));
    }
};

} // namespace

// Tries four ways of pasting, each against a fresh owner that stays silent. Each must give up
// within the time limit, report the failure, leave the document alone and keep the event loop
// running meanwhile.
TEST_F(X11ClipboardTest, AnOwnerThatNeverAnswersCostsAboutASecondAndTheEditorGoesOn) {
    const std::vector<std::pair<const char*, std::function<void(ui::Form1&)>>> pastes = {
        {"貼り付け", [](ui::Form1& w) { w.pasteFrame(0, false); }},
        {"全コマ貼り付け", [](ui::Form1& w) { w.pasteAllFrames(); }},
        {"ドット編集の貼り付け",
         [](ui::Form1& w) {
             // The menu belongs to the caller and must live until its action has been triggered.
             // The paste then goes to the painter found under the main window.
             std::unique_ptr<QMenu> menu(w.cellMenu(0));
             menu->findChild<QAction*>(QStringLiteral("mnuPaint"))->trigger();
             w.findChild<ui::FramePainter*>()->paste();
         }},
        {"パラメータ一覧の貼り付け",
         [](ui::Form1& w) {
             w.mnuParamTable->trigger();
             ui::ParameterTableWindow::current()->pasteClipboard();
         }},
    };
    for (const auto& [name, paste] : pastes) {
        // The list outlives a round; cleared, its first entry can only come from this paste.
        dialogs.errors.clear();
        // Lives for one round of the loop, so its clipboard is given up before the next owner
        // takes over. The PNG is offered but never sent.
        const ClipboardOwner owner({{"image/png", pngOf(frameImage(checkerFrame()))}}, false);
        waitForOtherOwner();
        // A copy of pet 1's whole image block, to show afterwards that no frame of it changed.
        const ImageBlock before = doc->pets().PetImage[1];

        // The timer fires on this same thread, so it counts only while events are handled. A wait
        // of one second has room for about 50 ticks; a paste that blocked the thread would leave
        // the count near 0.
        int ticks = 0; // the interface thread's work while the paste waits
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        QElapsedTimer clock;
        // Started before the paste, so time spent blocking inside the call counts as well.
        clock.start();
        paste(*window);
        // The limit is far above the 2500 ms checked below, so a slow paste still reaches that
        // check and fails with its measured time.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.errors.isEmpty(); }, 10000)) << name;
        const qint64 waited = clock.elapsed();

        EXPECT_LT(waited, 2500) << name << ": Qt's own wait would take 5 s per question";
        EXPECT_GT(ticks, 10) << name << ": the editor went on while it waited";
        EXPECT_EQ(owner.questions(), 1) << name << ": only what it offers is asked, once";
        // The table's message puts a line break between its two sentences and the others do not.
        // The name is compared as a string_view, since comparing the pointers would not compare
        // the text.
        EXPECT_EQ(dialogs.errors.value(0),
                  QStringLiteral("クリップボードを持つプログラムが応答しません。") +
                      (std::string_view(name) == "パラメータ一覧の貼り付け" ? QStringLiteral("\n")
                                                                            : QString()) +
                      QStringLiteral("何も貼り付けませんでした。"))
            << name;
        EXPECT_EQ(doc->pets().PetImage[1], before) << name;
        EXPECT_FALSE(doc->isModified()) << name;
        // A waiting cursor set for the paste must be taken back on this path too.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << name;

        // Only the round that opened a painter finds one. If closing it schedules its deletion,
        // sendPostedEvents() carries that out here, so the next round starts without it.
        if (auto* painter = window->findChild<ui::FramePainter*>()) {
            painter->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Deleting a null pointer does nothing, so this line also suits the rounds without a table
        // window.
        delete ui::ParameterTableWindow::current();
    }
}

// Pastes every case into slot 0 of the same document. A successful paste is undone and a refused
// one must change nothing, so each case starts from an unmodified file.
TEST_F(X11ClipboardTest, WhatAnAnsweringOwnerOffersIsPastedOrRefusedWithItsReason) {
    const FrameData checker = checkerFrame();
    const std::string png = pngOf(frameImage(checker));
    struct Case {
        const char* name;
        std::vector<ClipboardOwner::Offer> offers;
        std::size_t part;
        QString error; // empty: the checker frame is pasted; else how the message starts
    };
    // Every refusal must end with this sentence. The first two refusals are given in full; for the
    // halved PNG only the beginning is given, so the reason inside the brackets is left open.
    const QString nothing = QStringLiteral("何も貼り付けませんでした。");
    // In the second case the picture is a blank frame and comes first in the list, so taking the
    // first offer would paste the wrong frame. The 35 in the message for the short frame is the
    // length of the string offered.
    const std::vector<Case> cases = {
        {"our own frame", {{"application/x-mokorin-frame", bytesOf(checker)}}, 0, {}},
        {"our own frame before a picture",
         {{"image/png", pngOf(frameImage(FrameData{}))},
          {"application/x-mokorin-frame", bytesOf(checker)}},
         0,
         {}},
        {"a PNG in one piece", {{"image/png", png}}, 0, {}},
        {"a PNG in parts of 50 bytes", {{"image/png", png}}, 50, {}},
        {"a BMP, the only picture",
         {{"text/plain", "x"},
          {"image/bmp",
           [] {
               QByteArray b;
               QBuffer buffer(&b);
               buffer.open(QIODevice::WriteOnly);
               frameImage(checkerFrame()).save(&buffer, "BMP");
               return b.toStdString();
           }()}},
         0,
         {}},
        {"text only",
         {{"UTF8_STRING", "こんにちは"}},
         0,
         QStringLiteral("クリップボードに貼り付けられる画像がありません。") + nothing},
        {"our frame, cut short",
         {{"application/x-mokorin-frame", std::string(35, 'x')}},
         0,
         QStringLiteral("クリップボードのコマのデータが壊れています（35 バイト）。") + nothing},
        {"a PNG cut in half",
         {{"image/png", png.substr(0, png.size() / 2)}},
         0,
         QStringLiteral("クリップボードの画像が読めません（")},
    };
    for (const Case& c : cases) {
        dialogs.errors.clear();
        const ClipboardOwner owner(c.offers, true, c.part);
        waitForOtherOwner();
        window->pasteFrame(0, false);
        if (c.error.isEmpty()) {
            // The data may arrive only after pasteFrame() has returned, so the frame is polled. On
            // failure the frame's bytes are printed in hex.
            EXPECT_TRUE(QTest::qWaitFor([&] { return frame(0) == checker; }, 5000))
                << c.name << ": "
                << QByteArray::fromStdString(bytesOf(frame(0))).toHex().toStdString();
            EXPECT_TRUE(dialogs.errors.isEmpty())
                << c.name << ": " << dialogs.errors.join(u'|').toStdString();
            // A single undo must bring back the unmodified state, which also clears slot 0 for the
            // next case.
            window->mnuUndo->trigger();
            EXPECT_FALSE(doc->isModified()) << c.name;
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.errors.isEmpty(); }, 5000)) << c.name;
            EXPECT_TRUE(dialogs.errors.value(0).startsWith(c.error))
                << c.name << ": " << dialogs.errors.value(0).toStdString();
            EXPECT_TRUE(dialogs.errors.value(0).endsWith(nothing)) << c.name;
            EXPECT_FALSE(doc->isModified()) << c.name;
        }
    }
}

// The pasted text has a heading line and then a line for number 2 with the value 77. The value
// must reach pet 2's weight, although the current cell is set in the first row shown.
TEST_F(X11ClipboardTest, TextFromAnotherProgramPastesIntoTheParameterTable) {
    window->mnuParamTable->trigger();
    auto* table = ui::ParameterTableWindow::current();
    ASSERT_NE(table, nullptr);
    const ClipboardOwner owner({{"UTF8_STRING", "番号\t体重\n2\t77\n"}}, true);
    waitForOtherOwner();
    // The view shows the proxy, so the index must come from the proxy and not from the model
    // behind it.
    table->view()->setCurrentIndex(table->proxy()->index(0, 2));
    table->pasteClipboard();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return doc->pets().paramByte(2, Field::Weight) == 77; }, 5000));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'|').toStdString();
    delete table;
}

// First a silent owner: the key press must return quickly and the field must stay empty. Then one
// that answers: the same key press must bring its text into the field.
TEST_F(X11ClipboardTest, CtrlVInATextFieldWaitsOnNoOwner) {
    QLineEdit field;
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    QApplication::setActiveWindow(&field);
    {
        // The inner block ends this owner before the next one is created, so the two never compete
        // for the clipboard.
        const ClipboardOwner silent({{"UTF8_STRING", "12"}}, false);
        waitForOtherOwner();
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_LT(clock.elapsed(), 500) << "Qt's own paste would wait 5 s per question";
        // Waits well beyond the key press, so that text inserted late or a second question would
        // show in the checks below.
        QTest::qWait(1500);
        EXPECT_EQ(field.text(), QString());
        EXPECT_EQ(silent.questions(), 1);
    }
    const ClipboardOwner answering({{"UTF8_STRING", "ペット 12"}}, true);
    waitForOtherOwner();
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    // The text is inserted once the owner's answer has come, after the key press has returned, so
    // it is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return field.text() == u"ペット 12"; }, 5000))
        << field.text().toStdString();
}

} // namespace mokorin::test

// The order matters: the flags are parsed first, then the X server starts, then the environment is
// set, and only then is QApplication built, because it picks its platform plugin and display when
// constructed.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display, so it works where Xvfb is not installed.
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    // Declared before the application object and so destroyed after it: the server outlives Qt's
    // connection to it.
    mokorin::test::Xvfb xvfb;
    if (!xvfb.start()) {
        std::fprintf(stderr, "Xvfb did not start (Debian: xvfb; make deps installs it)\n");
        return 1;
    }
    ::setenv("DISPLAY", xvfb.display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No session bus: nothing to wait for or to leak at exit.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    QApplication app(argc, argv);
    mokorin::ui::prepareApplication(app);
    return RUN_ALL_TESTS();
}
