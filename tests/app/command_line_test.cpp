// The editor's command line: which file it opens, the usage and version it
// prints, and the options it refuses.

#include "app/command_line.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace mokorin::app;
using Action = StartRequest::Action;

// Each row pairs an argument list with the request it must give. An empty messageHas tests
// nothing, since every string contains the empty one.
TEST(CommandLine, ReadsOptionsAndTheFile) {
    struct Case {
        QStringList arguments;
        Action action;
        QString file;
        QString messageHas;
    };
    // The rows also settle what wins: help and version are answered even beside a file name, in
    // either order. After "--" everything is a file name, even "--help", and a lone "-" is one as
    // well.
    const Case cases[] = {
        {{}, Action::Run, {}, {}},
        {{"pets.MKC"}, Action::Run, "pets.MKC", {}},
        {{"--help"}, Action::Help, {}, {}},
        {{"-h", "pets.MKC"}, Action::Help, {}, {}},
        {{"pets.MKC", "--version"}, Action::Version, {}, {}},
        {{"-v"}, Action::Version, {}, {}},
        {{"--", "--help"}, Action::Run, "--help", {}},
        {{"--", "-"}, Action::Run, "-", {}},
        {{"-"}, Action::Run, "-", {}},
        {{"--frobnicate", "pets.MKC"}, Action::Refuse, {}, "--frobnicate"},
        {{"-x"}, Action::Refuse, {}, "-x"},
        {{"a.MKC", "b.MKC"}, Action::Refuse, {}, "2 個"},
    };
    for (const Case& c : cases) {
        const StartRequest r = readArguments(c.arguments);
        const std::string name = c.arguments.join(' ').toStdString();
        EXPECT_EQ(r.action, c.action) << name;
        EXPECT_EQ(r.file, c.file) << name;
        EXPECT_TRUE(r.message.contains(c.messageHas)) << name << ": " << r.message.toStdString();
    }
}

// These lists still hold Qt's own options with their values, so the search must get past
// "-platform offscreen" to find what follows. Run here means that no text answer was asked for.
TEST(CommandLine, TheTextAnswersAreFoundAmongQtsOptions) {
    struct Case {
        QStringList raw;
        Action asked;
    };
    const Case cases[] = {
        {{"-platform", "offscreen", "--help"}, Action::Help},
        {{"-style", "fusion", "-v"}, Action::Version},
        {{"-platform", "offscreen", "pets.MKC"}, Action::Run},
        {{"--", "--help"}, Action::Run},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textAnswerAsked(c.raw), c.asked) << c.raw.join(' ').toStdString();
    }
}

// Starts the built editor itself, once per row, and looks at its exit status and standard output.
TEST(CommandLine, AnswersInTextWithoutAWindowSystem) {
    struct Case {
        QStringList arguments;
        int status;
        QString outHas;
    };
    const Case cases[] = {
        {{"--help"}, 0, "使い方: mokorin-builder"},
        {{"-platform", "offscreen", "--help"}, 0, "--version"},
        {{"pets.MKC", "--version"}, 0, versionText()},
    };
    for (const Case& c : cases) {
        QProcess editor;
        // No display at all: the answer must not need one.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // The answers hold Japanese text and are read back as UTF-8 below, so the child gets a
        // UTF-8 locale whatever the machine's own.
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        editor.setProcessEnvironment(env);
        editor.start(QStringLiteral(EDITOR_PROGRAM), c.arguments);
        const std::string name = c.arguments.join(' ').toStdString();
        // Waits up to 30 seconds, and also fails if the program could not start. ASSERT leaves the
        // test here, because without a finished process there is no exit code or output to judge.
        ASSERT_TRUE(editor.waitForFinished(30000)) << name;
        // An exit code tells something only after a normal exit, so a crash is caught on its own.
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(editor.exitCode(), c.status) << name;
        EXPECT_TRUE(QString::fromUtf8(editor.readAllStandardOutput()).contains(c.outHas)) << name;
    }
}

// Qt's platform option comes first, so the editor must still refuse the unknown one left after it.
// The offscreen platform lets the program run without a screen.
TEST(CommandLine, RefusesAnUnknownOptionAfterQtTookItsOwn) {
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    editor.setProcessEnvironment(env);
    editor.start(
        QStringLiteral(EDITOR_PROGRAM),
        {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--frobnicate")});
    ASSERT_TRUE(editor.waitForFinished(30000));
    // Status 2 sets a refusal apart from the 0 of the text answers.
    EXPECT_EQ(editor.exitCode(), 2);
    const QString err = QString::fromUtf8(editor.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("知らないオプションです: --frobnicate")))
        << err.toStdString();
    // The refusal belongs on standard error alone, so that whoever reads the output gets nothing
    // in its place.
    EXPECT_TRUE(editor.readAllStandardOutput().isEmpty());
}
