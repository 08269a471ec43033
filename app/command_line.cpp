/*
 * Turns the words of the command line into a start request and supplies the usage and version
 * texts. Two scans share the same option tests: textAnswerAsked looks only for help or version,
 * while readArguments accounts for every word. In both, `--` ends the options.
 */
#include "app/command_line.h"

#include "version.h"

namespace mokorin::app {

namespace {

bool isHelp(const QString& a) {
    return a == QLatin1String("--help") || a == QLatin1String("-h");
}
bool isVersion(const QString& a) {
    return a == QLatin1String("--version") || a == QLatin1String("-v");
}

} // namespace

StartRequest readArguments(const QStringList& arguments) {
    StartRequest request;
    QStringList files;
    bool options = true;
    for (const QString& a : arguments) {
        // Only the first `--` is dropped; a second one is kept as a file name.
        if (options && a == QLatin1String("--")) {
            options = false;
        } else if (options && isHelp(a)) {
            return {StartRequest::Action::Help, {}, {}};
        } else if (options && isVersion(a)) {
            return {StartRequest::Action::Version, {}, {}};
        } else if (options && a.startsWith(u'-') && a.size() > 1) {
            // A lone "-" is too short to land here and counts as a file name.
            return {StartRequest::Action::Refuse,
                    {},
                    QStringLiteral("知らないオプションです: %1").arg(a)};
        } else {
            files << a;
        }
    }
    // Checked after the loop, so a later -h still wins over two file names.
    if (files.size() > 1) {
        return {StartRequest::Action::Refuse,
                {},
                QStringLiteral("開けるファイルは一度に一つです（%1 個が指定されました）。")
                    .arg(files.size())};
    }
    if (!files.isEmpty()) {
        request.file = files.first();
    }
    return request;
}

// Unknown options are passed over, not refused, because Qt's own are still present: "-style x -h"
// gives Help.
StartRequest::Action textAnswerAsked(const QStringList& rawArguments) {
    for (const QString& a : rawArguments) {
        if (a == QLatin1String("--")) {
            // In "-- -h" the -h names a file.
            break;
        }
        if (isHelp(a)) {
            return StartRequest::Action::Help;
        }
        if (isVersion(a)) {
            return StartRequest::Action::Version;
        }
    }
    return StartRequest::Action::Run;
}

QString usageText() {
    return QStringLiteral(
        "使い方: mokorin-builder [オプション] [ファイル.MKC]\n"
        "\n"
        "もこりんのキャラファイル（*.MKC）を編集します。ファイルを指定すると、\n"
        "起動してすぐにそのファイルを開きます。\n"
        "\n"
        "オプション:\n"
        "  -h, --help     この説明を表示して終わります\n"
        "  -v, --version  バージョンを表示して終わります\n"
        "  --             これより後ろはオプションでなくファイル名として読みます\n"
        "\n"
        "Qt のオプション（-platform、-style など）も使えます。\n"
        "コマンドラインでキャラファイルを調べたり変換したりするには mkctool を使います。\n");
}

QString versionText() {
    return QStringLiteral("mokorin-builder %1\n").arg(QString::fromLatin1(VersionText));
}

} // namespace mokorin::app
