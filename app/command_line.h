#pragma once
// What the editor's command line asks for: a file to open at start, or only
// the usage or the version. Qt's own options (-platform, -style, -session
// and the like) are taken out by the application object before this reads
// the rest; `--` ends the options, so a file whose name starts with a dash
// can still be named.

#include <QString>
#include <QStringList>

namespace mokorin::app {

struct StartRequest {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    QString file;    // Run: the file to open, empty for none
    QString message; // Refuse: why, in one line
};

// `arguments` without the program's name.
StartRequest readArguments(const QStringList& arguments);

// Help or Version when the raw arguments, Qt's options still among them,
// ask for the usage or the version (answered before any window system is
// reached); Run otherwise.
StartRequest::Action textAnswerAsked(const QStringList& rawArguments);

QString usageText();
QString versionText();

} // namespace mokorin::app
