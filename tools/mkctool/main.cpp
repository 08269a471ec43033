// mkctool: the editor's character files from the command line, for people
// who keep their pets in version control or script them.

#include "tools/mkctool/commands.h"

#include "io/problem_text.h"
#include "version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

using namespace mokorin::mkctool;

namespace {

// The value options given on the command line, by name.
class OptionValues {
  public:
    void set(const QString& name, const QString& value) { values_[name] = value; }
    // Gives nullopt for an option that was not on the command line. A flag is stored with an empty
    // string, so test flags with has_value() and not by their text.
    std::optional<QString> operator[](const char* name) const {
        const auto it = values_.find(QString::fromLatin1(name));
        return it == values_.end() ? std::nullopt : std::optional<QString>(it->second);
    }

  private:
    std::map<QString, QString> values_;
};

// One row of the command table in main(). Besides appearing in messages, `args` sets how many
// positional arguments are required, and an option missing from `options` is refused for this
// command.
struct Command {
    QString name;
    QStringList args;    // as shown in messages
    QStringList options; // the options it takes, with a value or without
    bool draws = false;  // needs a QGuiApplication
    // Called only after main() has matched the argument count to `args`, so indexing the list up
    // to that size needs no check of its own.
    std::function<int(const QStringList&, const OptionValues&)> run;
};

// Options that take a value.
constexpr const char* ValueOptions[] = {"o",        "scale", "per-page", "first", "pet",   "only",
                                        "severity", "pets",  "at",       "refs",  "fields"};
// Options that are given or not.
constexpr const char* FlagOptions[] = {"json", "no-stones", "tsv", "append", "animations"};

// The command word as the parser will find it: the first argument that is
// neither an option nor an option's value. Read from argv because the kind
// of application object depends on it and must exist before Qt reads the
// arguments.
QByteArrayView commandWord(int argc, char** argv) {
    // Starts at 1 to pass over the program's own name.
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView arg(argv[i]);
        // After "--" everything is positional, so the next argument is the command even if it
        // begins with a dash.
        if (arg == "--") {
            return i + 1 < argc ? QByteArrayView(argv[i + 1]) : QByteArrayView();
        }
        // A lone "-" or an empty argument is too short to be an option and counts as positional.
        if (arg.size() < 2 || arg[0] != '-') {
            return arg;
        }
        // One dash or two mean the same here, as the parser is set to read "-scale" like
        // "--scale". With "-o x.MKC merge" the name is "o", so x.MKC is skipped and "merge" is
        // returned.
        const QByteArrayView name = arg.sliced(arg[1] == '-' ? 2 : 1);
        for (const char* option : ValueOptions) {
            if (name == option) {
                ++i; // its value follows ("--scale=4" carries it along)
            }
        }
    }
    return {};
}

// argc is taken by reference because Qt keeps that reference for as long as the application object
// lives; a by-value copy would be gone once this function returned.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, bool draws) {
    if (!draws) {
        return std::make_unique<QCoreApplication>(argc, argv);
    }
    // Drawing needs no screen; a machine without one must still work.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // This has to come before the QGuiApplication is built, since the platform plugin is
        // chosen in its constructor. A platform the user has set is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt's start-up remarks (a server without XDG_RUNTIME_DIR, say) are noise
    // to someone running a command; errors still get through.
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtCriticalMsg || type == QtFatalMsg) {
                writeStderr(qFormatLogMessage(type, context, message) + u'\n');
            }
        });
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    // Puts Qt's default handler back, so only messages from the construction itself are filtered.
    qInstallMessageHandler(nullptr);
    return app;
}

// An argument that does not survive decoding (a file name that is not valid
// UTF-8) would name another file once read as text.
std::optional<QByteArray> undecodableArgument(int argc, char** argv) {
    // Decodes each argument and encodes it again; if the bytes differ, the text form no longer
    // stands for what was typed. The first such argument is returned for the message.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (QFile::encodeName(QFile::decodeName(arg)) != arg) {
            return arg;
        }
    }
    return std::nullopt;
}

} // namespace

// Works in a fixed order: check the raw arguments, guess the command to pick the application type,
// let Qt parse, answer help and version, check options and argument count against the command's
// row, then run it. The command's return value becomes the exit code.
int main(int argc, char* argv[]) {
#ifdef _WIN32
    // No newline translation: stdout carries UTF-8 JSON byte for byte.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (const auto arg = undecodableArgument(argc, argv)) {
        return fail(QStringLiteral("引数が UTF-8 として読めないため、何もしませんでした: %1")
                        .arg(QFile::decodeName(*arg)));
    }
    // These spellings have to match the entries in ValueOptions and FlagOptions, which the parser
    // and the checks below loop over, as well as the literals the lambdas look up.
    const QString out = QStringLiteral("o");
    const QString scale = QStringLiteral("scale");
    const QString perPage = QStringLiteral("per-page");
    const QString first = QStringLiteral("first");
    const QString json = QStringLiteral("json");
    const QString pet = QStringLiteral("pet");
    const QString noStones = QStringLiteral("no-stones");
    const QString tsv = QStringLiteral("tsv");
    const QString only = QStringLiteral("only");
    const QString severity = QStringLiteral("severity");
    const QString pets = QStringLiteral("pets");
    const QString at = QStringLiteral("at");
    const QString append = QStringLiteral("append");
    const QString refs = QStringLiteral("refs");
    const QString fields = QStringLiteral("fields");
    const QString animations = QStringLiteral("animations");
    // A new command needs only a row here, but a new option must also be listed in ValueOptions or
    // FlagOptions, or the parser will reject it as unknown.
    const Command commands[] = {
        {QStringLiteral("info"),
         {QStringLiteral("FILE")},
         {},
         false,
         [](const QStringList& a, const auto&) { return runInfo(a[0]); }},
        {QStringLiteral("dump"),
         {QStringLiteral("FILE")},
         {},
         false,
         [](const QStringList& a, const auto&) { return runDump(a[0]); }},
        {QStringLiteral("build"),
         {QStringLiteral("IN.json"), QStringLiteral("OUT.MKC")},
         {},
         false,
         [](const QStringList& a, const auto&) { return runBuild(a[0], a[1]); }},
        {QStringLiteral("check"),
         {QStringLiteral("FILE")},
         {json, severity},
         false,
         [](const QStringList& a, const OptionValues& o) {
             // Without --severity the check uses Warning.
             mokorin::Severity least = mokorin::Severity::Warning;
             // Binding the returned temporary to a const reference keeps it alive for the whole if
             // statement, so *word can still be used in the message.
             if (const std::optional<QString>& word = o["severity"]) {
                 const std::optional<mokorin::Severity> named = mokorin::severityNamed(*word);
                 if (!named) {
                     return usageError(
                         QStringLiteral("--severity はエラー・警告・注意（error・warning・notice）"
                                        "のどれかで指定してください: %1")
                             .arg(*word));
                 }
                 least = *named;
             }
             return runCheck(a[0], o["json"].has_value(), least);
         }},
        {QStringLiteral("diff"),
         {QStringLiteral("A.MKC"), QStringLiteral("B.MKC")},
         {json},
         false,
         [](const QStringList& a, const OptionValues& o) {
             return runDiff(a[0], a[1], o["json"].has_value());
         }},
        {QStringLiteral("merge"),
         {QStringLiteral("DST.MKC"), QStringLiteral("SRC.MKC")},
         {pets, at, append, refs, out},
         false,
         [](const QStringList& a, const OptionValues& o) {
             // --pets has the form of an option but is required, and the argument count cannot
             // catch its absence.
             if (!o["pets"]) {
                 return usageError(QStringLiteral("--pets で取り込むペットを指定してください"));
             }
             // The two are equal when both are given or neither is, and both cases are wrong.
             // runMerge relies on this: without --append it reads the --at number unconditionally.
             if (o["at"].has_value() == o["append"].has_value()) {
                 return usageError(
                     QStringLiteral("--at N か --append のどちらか一つを指定してください"));
             }
             return runMerge(a[0], a[1], *o["pets"], o["at"], o["append"].has_value(), o["refs"],
                             o["o"]);
         }},
        {QStringLiteral("graph"),
         {QStringLiteral("FILE")},
         {pet, noStones},
         false,
         [](const QStringList& a, const OptionValues& o) {
             return runGraph(a[0], o["pet"],
                             o["no-stones"].has_value() ? mokorin::Stones::Left
                                                        : mokorin::Stones::Included);
         }},
        {QStringLiteral("table"),
         {QStringLiteral("FILE")},
         {tsv},
         false,
         [](const QStringList& a, const OptionValues& o) {
             return runTable(a[0], o["tsv"].has_value());
         }},
        {QStringLiteral("table-import"),
         {QStringLiteral("FILE"), QStringLiteral("TABLE")},
         {out},
         false,
         [](const QStringList& a, const OptionValues& o) {
             return runTableImport(a[0], a[1], o["o"]);
         }},
        {QStringLiteral("frame-import"),
         {QStringLiteral("FILE"), QStringLiteral("PET"), QStringLiteral("SLOT"),
          QStringLiteral("PICTURE")},
         {out},
         true,
         [](const QStringList& a, const OptionValues& o) {
             return runFrameImport(a[0], a[1], a[2], a[3], o["o"]);
         }},
        {QStringLiteral("frame-export"),
         {QStringLiteral("FILE"), QStringLiteral("PET"), QStringLiteral("SLOT"),
          QStringLiteral("OUT")},
         {},
         true,
         [](const QStringList& a, const auto&) { return runFrameExport(a[0], a[1], a[2], a[3]); }},
        {QStringLiteral("sheet"),
         {QStringLiteral("FILE"), QStringLiteral("OUT.png")},
         {scale, perPage},
         true,
         [](const QStringList& a, const OptionValues& o) {
             return runSheet(a[0], a[1], o["scale"], o["per-page"]);
         }},
        {QStringLiteral("sheet-import"),
         {QStringLiteral("FILE"), QStringLiteral("SHEET")},
         {out, scale, first},
         true,
         [](const QStringList& a, const OptionValues& o) {
             return runSheetImport(a[0], a[1], o["o"], o["scale"], o["first"]);
         }},
        {QStringLiteral("anim"),
         {QStringLiteral("FILE"), QStringLiteral("PET"), QStringLiteral("OUT.gif")},
         {scale, only},
         false,
         [](const QStringList& a, const OptionValues& o) {
             return runAnim(a[0], a[1], a[2], o["scale"], o["only"]);
         }},
        {QStringLiteral("catalogue"),
         {QStringLiteral("FILE")},
         {out, pets, fields, scale, animations},
         true,
         [](const QStringList& a, const OptionValues& o) {
             return runCatalogue(a[0], o["o"], o["pets"], o["fields"], o["scale"],
                                 o["animations"].has_value());
         }},
    };
    // Returns a pointer into `commands`, which lives until main() ends, or null for an unknown
    // name. It serves both the early guess and the final lookup.
    const auto find = [&](QStringView name) -> const Command* {
        for (const Command& c : commands) {
            if (c.name == name) {
                return &c;
            }
        }
        return nullptr;
    };
    // No error is reported for a null guess: it just leads to a plain QCoreApplication, and the
    // missing or unknown command is reported once the arguments are parsed.
    const Command* guess = find(QString::fromUtf8(commandWord(argc, argv)));
    const auto app = makeApplication(argc, argv, guess && guess->draws);
    QCoreApplication::setApplicationName(QStringLiteral("mkctool"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(mokorin::VersionText));

    QCommandLineParser parser;
    // By default Qt reads "-tsv" as the three short options t, s and v; this mode makes it the one
    // option "tsv".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("この説明を表示します"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("バージョンを表示します"));
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : ValueOptions) {
        // The value name is what tells Qt that the option takes a value; the flags below are added
        // without one.
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("VALUE")));
    }
    for (const char* name : FlagOptions) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    }
    // parse() only records what it finds, unlike process(), which would print and exit by itself.
    // That leaves the messages and exit codes to this function.
    if (!parser.parse(QCoreApplication::arguments())) {
        const QStringList unknown = parser.unknownOptionNames();
        // The parse failed though every option name is known, for instance because --scale came
        // last with no value after it.
        if (unknown.isEmpty()) {
            return usageError(QStringLiteral("オプションが正しくありません。"));
        }
        const QString dashes =
            unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
        return usageError(
            QStringLiteral("知らないオプションです: %1").arg(dashes + unknown.first()));
    }
    // Handled before the command is looked up, so --help works with no command or a misspelt one.
    // If --version is given too, help wins.
    if (parser.isSet(help)) {
        return writeStdout(usageText()) ? Success : Failure;
    }
    if (parser.isSet(version)) {
        return writeStdout(
                   QStringLiteral("mkctool %1\n").arg(QCoreApplication::applicationVersion()))
                   ? Success
                   : Failure;
    }

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        return usageError(QStringLiteral("コマンドを指定してください。"));
    }
    // Taking the command word out leaves only the command's own arguments, which is what the count
    // check and run() expect.
    const QString name = positional.takeFirst();
    const Command* command = find(name);
    if (!command) {
        return usageError(QStringLiteral("知らないコマンドです: %1").arg(name));
    }
    const auto dashed = [](const QString& option) {
        return (option.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + option;
    };
    OptionValues given;
    for (const char* option : ValueOptions) {
        const QString o = QString::fromLatin1(option);
        const QStringList values = parser.values(o);
        // An empty list means the option was not given, as none of the options has a default
        // value.
        if (values.isEmpty()) {
            continue;
        }
        if (!command->options.contains(o)) {
            return usageError(QStringLiteral("%1 は %2 では使えません。").arg(dashed(o), name));
        }
        // "--scale 2 --scale 4" is refused, so neither value is silently dropped. Repeating a flag
        // does no harm and is accepted below.
        if (values.size() > 1) {
            return usageError(QStringLiteral("%1 は一度だけ指定してください。").arg(dashed(o)));
        }
        given.set(o, values.first());
    }
    for (const char* option : FlagOptions) {
        const QString o = QString::fromLatin1(option);
        if (!parser.isSet(o)) {
            continue;
        }
        if (!command->options.contains(o)) {
            return usageError(QStringLiteral("%1 は %2 では使えません。").arg(dashed(o), name));
        }
        // The empty string only marks the flag as present.
        given.set(o, QString());
    }
    // The count must match exactly: "build IN.json" gives 1 where 2 are needed. The lambdas index
    // their arguments without checking, so this has to stay ahead of run().
    if (positional.size() != command->args.size()) {
        return usageError(
            QStringLiteral("%1 の引数は %2 です（%3 個指定されました）。")
                .arg(name, command->args.join(u' '), QString::number(positional.size())));
    }
    if (command->draws && !qGuiApp) {
        // Only if commandWord() and the parser ever disagree.
        return fail(QStringLiteral("%1 を実行できません（内部の誤り）。").arg(name));
    }
    return command->run(positional, given);
}
