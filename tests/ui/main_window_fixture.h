#pragma once
// A main window on a fresh document with scripted dialogs, shown offscreen,
// and small helpers for the window tests.

#include "ui/main_window.h"

#include "document/pet_document.h"

#include "data/chara_file.h"
#include "ui/toolkit/select_list.h"

#include "scripted_dialogs.h"
#include "support/event_loop.h"
#include "support/test_files.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace mokorin::test {

using ui::SelectList;

inline QByteArray toBytes(const std::vector<std::uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

// The windows that disable the main window while they are open, by object
// name, and how each is opened.
struct OwnedWindowCase {
    const char* name;
    std::function<void()> open;
};
inline std::vector<OwnedWindowCase> ownedWindows(ui::Form1& w) {
    return {
        {"Form2", [&w] { QTest::mouseClick(w.Command1, Qt::LeftButton); }},
        {"Form3", [&w] { w.mnupetmax->trigger(); }},
        {"Form4", [&w] { w.mnuView->trigger(); }},
    };
}

class MainWindowTest : public ::testing::Test {
  protected:
    std::unique_ptr<PetDocument> doc = std::make_unique<PetDocument>();
    ScriptedDialogs dialogs;
    std::unique_ptr<ui::Form1> window;
    QTemporaryDir dir;

    void SetUp() override {
        window = std::make_unique<ui::Form1>(*doc, dialogs);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The table as the document holds it; changes made here reach no window.
    PetTable& pets() { return doc->unobserved().pets; }

    template <typename T = SelectList> T* find(const QString& name) {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void click(const QString& button) {
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
    }

    // A character file of `count` pets, each with its own weight and PetNo,
    // written from a table prepared by `prepare`.
    QString makeFile(const QString& name, int count,
                     const std::function<void(PetTable&)>& prepare = {}) {
        auto t = std::make_unique<PetTable>();
        InitPets(*t);
        t->PetCount = static_cast<std::int16_t>(count);
        for (int p = 1; p <= count; ++p) {
            t->setParamByte(p, Field::Weight, static_cast<std::uint8_t>(p));
            t->setParamWord(p, Field::PetNo, static_cast<std::uint16_t>(p));
        }
        if (prepare)
            prepare(*t);
        const QString path = dir.filePath(name);
        writeFile(path, toBytes(EncodeCharaFile(*t)));
        return path;
    }
    // Opens `path` as the user would, answering 保存しない if asked.
    void open(const QString& path) {
        if (doc->isModified())
            dialogs.saveChoices.push_back(ui::SaveChoice::Discard);
        dialogs.openAnswers.push_back(path);
        window->mnuOpen->trigger();
    }
};

} // namespace mokorin::test
