// mkctool: the editor's character files from the command line, for people
// who keep their pets in version control or script them.

#include "tools/mkctool/commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <functional>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

using namespace mokorin::mkctool;

namespace {

// Our own text rather than QCommandLineParser's, which is in English.
const QString Usage = QStringLiteral(
    "使い方: mkctool <コマンド> [引数...]\n"
    "\n"
    "キャラファイル（*.MKC）の中身を調べたり、JSON との間で変換したりします。\n"
    "\n"
    "コマンド:\n"
    "  info FILE               ペットの数と各ペットの概要を表示し、エディタで表示できない\n"
    "                          値や受け付けない値を警告します\n"
    "  dump FILE               ファイルの中身を JSON で標準出力に書き出します\n"
    "  build IN.json OUT.MKC   JSON からキャラファイルを作ります（dump の逆）\n"
    "\n"
    "オプション:\n"
    "  -h, --help              この説明を表示します\n"
    "  -v, --version           バージョンを表示します\n"
    "\n"
    "build は起動時の既定値から始め、各ペットに \"param\"・\"image\"（16進）を、\n"
    "その上に \"fields\"・\"frames\" を書き込みます。どれも省略できます。\n"
    "\n"
    "終了コード: 0 成功、1 入力が読めない・壊れている・書き込めない、2 使い方の誤り\n");

int usageError(const QString& message) {
    writeStderr(QStringLiteral("mkctool: %1\n\n").arg(message) + Usage);
    return UsageError;
}

struct Command {
    QString name;
    QStringList args; // as shown in messages
    std::function<int(const QStringList&)> run;
};

} // namespace

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // No newline translation: stdout carries UTF-8 JSON byte for byte.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mkctool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MKC_VERSION));

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("この説明を表示します"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("バージョンを表示します"));
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(QCoreApplication::arguments())) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty()) {
            return usageError(QStringLiteral("オプションが正しくありません。"));
        }
        const QString dashes =
            unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
        return usageError(
            QStringLiteral("知らないオプションです: %1").arg(dashes + unknown.first()));
    }
    if (parser.isSet(help)) {
        return writeStdout(Usage) ? Success : Failure;
    }
    if (parser.isSet(version)) {
        return writeStdout(
                   QStringLiteral("mkctool %1\n").arg(QCoreApplication::applicationVersion()))
                   ? Success
                   : Failure;
    }

    const Command commands[] = {
        {QStringLiteral("info"),
         {QStringLiteral("FILE")},
         [](const QStringList& a) { return runInfo(a[0]); }},
        {QStringLiteral("dump"),
         {QStringLiteral("FILE")},
         [](const QStringList& a) { return runDump(a[0]); }},
        {QStringLiteral("build"),
         {QStringLiteral("IN.json"), QStringLiteral("OUT.MKC")},
         [](const QStringList& a) { return runBuild(a[0], a[1]); }},
    };

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        return usageError(QStringLiteral("コマンドを指定してください。"));
    }
    const QString name = positional.takeFirst();
    for (const Command& c : commands) {
        if (c.name != name) {
            continue;
        }
        if (positional.size() != c.args.size()) {
            return usageError(
                QStringLiteral("%1 の引数は %2 です（%3 個指定されました）。")
                    .arg(c.name, c.args.join(u' '), QString::number(positional.size())));
        }
        return c.run(positional);
    }
    return usageError(QStringLiteral("知らないコマンドです: %1").arg(name));
}
