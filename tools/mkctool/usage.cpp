// The help text. Our own rather than QCommandLineParser's, which is in English.

#include "tools/mkctool/commands.h"

#include "frames/frame_layout.h"

#include <QStringList>

namespace mokorin::mkctool {

namespace {

// %1: the frame slots and their captions.
constexpr char UsageTemplate[] =
    "使い方: mkctool <コマンド> [引数...]\n"
    "\n"
    "キャラファイル（*.MKC）の中身を調べたり、JSON・表（CSV）・画像ファイルとの間で\n"
    "変換したりします。\n"
    "\n"
    "コマンド:\n"
    "  info FILE               ペットの数と各ペットの概要を表示し、check が挙げる問題を\n"
    "                          警告します\n"
    "  dump FILE               ファイルの中身を JSON で標準出力に書き出します\n"
    "  build IN.json OUT.MKC   JSON からキャラファイルを作ります（dump の逆）\n"
    "  check FILE [--json]     エディタの一覧にない値、ペットの数を超える番号、\n"
    "                          点のない正面のコマ（コマ 0）を 1 件 1 行で挙げます。\n"
    "                          --json ならスクリプト向けに JSON の配列で出します\n"
    "  diff A.MKC B.MKC        ペットの数と、ペットごとに違う項目（前 → 後）、\n"
    "                          違うコマ（左右に並べて）、名前のないバイトを示します\n"
    "  graph FILE [--pet N] [--no-stones]\n"
    "                          進化のつながりを DOT 形式（Graphviz のテキスト）で\n"
    "                          書き出します。矢印は進化元と進化先の組ごとに 1 本で、\n"
    "                          その組の進化条件と使う石の番号を 1 行ずつ付けます。\n"
    "                          輪になった進化とないペットへの進化は赤、ないペットへの\n"
    "                          進化と石だけの進化は破線です。\n"
    "                          --pet ならペット N につながるペットだけを出します。\n"
    "                          --no-stones なら石による進化は描かず、--pet の\n"
    "                          つながりにも数えません\n"
    "  table FILE [--tsv]      ペットを 1 匹 1 行の表（CSV、--tsv ならタブ区切り）で\n"
    "                          標準出力に書き出します。1 行目は列の名前です\n"
    "  table-import FILE TABLE [-o OUT.MKC]\n"
    "                          table の表（編集したもの）の値をペットに書き込み、\n"
    "                          OUT.MKC に（-o がなければ FILE に上書きで）保存します\n"
    "  frame-import FILE PET SLOT PICTURE [-o OUT.MKC]\n"
    "                          画像ファイル PICTURE をペット PET のコマ SLOT に\n"
    "                          取り込み、OUT.MKC に（-o がなければ FILE に\n"
    "                          上書きで）保存します\n"
    "  frame-export FILE PET SLOT OUT\n"
    "                          コマを画像ファイルに書き出します。形式は OUT の\n"
    "                          拡張子で決まります: .png・.bmp（白黒 16×16）、\n"
    "                          .mmp（生の画像ファイル）\n"
    "  sheet FILE OUT.png [--scale N] [--per-page M]\n"
    "                          全ペットの全コマを一覧にした PNG を作ります。\n"
    "                          N は拡大率で 1〜16、既定は 4 です。M 匹ずつ\n"
    "                          （既定は 100 匹）のページに分け、2 ページ以上\n"
    "                          なら OUT-1.png, OUT-2.png … と番号を付けます\n"
    "  sheet-import FILE SHEET [-o OUT.MKC] [--scale N] [--first P]\n"
    "                          sheet で作った一覧（編集したもの）を、そこに\n"
    "                          並ぶペットのコマに読み込み、OUT.MKC に（-o が\n"
    "                          なければ FILE に上書きで）保存します\n"
    "  anim FILE PET OUT.gif [--scale N] [--only CELL]\n"
    "                          ペット PET のアニメを GIF（1 秒ずつ 2 コマ、\n"
    "                          繰り返し）にします。正面・怒り・笑い・眠り・\n"
    "                          食べる・いやいやの 6 つを横に並べ、--only なら\n"
    "                          CELL（そのどれか）だけです。N は拡大率で 1〜16、\n"
    "                          既定は 4 です。エディタの「アニメをGIFで保存」と\n"
    "                          同じファイルになります\n"
    "\n"
    "オプション:\n"
    "  -h, --help              この説明を表示します\n"
    "  -v, --version           バージョンを表示します\n"
    "\n"
    "build は起動時の既定値から始め、各ペットに \"param\"・\"image\"（16進）を、\n"
    "その上に \"fields\"・\"frames\" を書き込みます。どれも省略できます。\n"
    "\n"
    "PET はペットの番号（1〜ファイルのペットの数）、SLOT はコマの番号です:\n"
    "  %1\n"
    "範囲外の PET・SLOT は使い方の誤りです（終了コード 2）。\n"
    "\n"
    "frame-import はエディタの画像の読み込みと同じ規則で取り込みます。\n"
    "名前の末尾がちょうど \".mmp\"（小文字）なら生の画像ファイルとして、\n"
    "それ以外は中身を見て BMP・PNG・GIF・ICO・JPEG として読み、\n"
    "左上 16×16 の点のうち真っ黒 (0,0,0) の点だけを黒にします。\n"
    "保存はエディタと同じく全ペットを書き直します。\n"
    "frame-export の .mmp は小文字だけです（読み戻せる名前に限ります）。\n"
    "\n"
    "sheet のページ番号は、10 ページ以上ならゼロで桁をそろえます\n"
    "（OUT-01.png …）。1 ページだけなら OUT.png のままです。各ページには\n"
    "拡大率・列・並ぶペット（最初と最後）・ファイルのペットの数を PNG の\n"
    "テキストとして記録し、sheet-import はそれに従って読みます。\n"
    "各コマの点は、その区画の中央の画素が真っ黒 (0,0,0) なら黒です。\n"
    "画素が変わったコマだけを書き換え（幅と高さは 16×16 になります）、\n"
    "ほかのコマはそのままなので、編集していない一覧を読み込んでも\n"
    "ファイルは 1 バイトも変わりません。記録のない画像（記録を消す\n"
    "ペイントソフトで保存したもの）には --scale が必要で、最初の行を\n"
    "ペット P（既定は 1）として読みます。大きさが合わない、ペットの数を\n"
    "超えるなど、ファイルに合わない一覧は何も書かずに断ります（終了コード 1）。\n"
    "\n"
    "table の列は pet（ペットの番号）と、dump の \"fields\" の名前です。\n"
    "進化条件とライフストーンは 1 から数えた番号を付けます（ShinkaCond.2.Chinou、\n"
    "LSUse.1）。RecLen は保存のたびに決まるので列にありません。\n"
    "table-import の表は CSV でもタブ区切りでも読め（1 行目にタブがあればタブ区切り）、\n"
    "列の順は自由で、pet の列さえあればほかの列は一部だけでもかまいません。\n"
    "値はエディタの一覧の範囲の整数か、そのペットが今持つ値でなければなりません。\n"
    "知らない列、整数でない値や空欄、範囲外の値、ないペット、二度出てくるペット、\n"
    "読めない行があれば、その行と列を示し、何も書かずに断ります（終了コード 1）。\n"
    "\n"
    "graph は矢印が多いとき、dot -Tsvg でも待たずに描けるよう、配置の方法に\n"
    "sfdp を指定します（layout=sfdp）。\n"
    "\n"
    "終了コード: 0 成功、1 入力が読めない・壊れている・書き込めない、2 使い方の誤り\n"
    "ただし check と diff は 0 問題なし・同じ、1 問題あり・違いあり、\n"
    "2 使い方の誤り・読めないファイルです。\n";

} // namespace

// Decodes the template and fills its one place marker with the numbered list of frame slots, so
// the slot line of the help follows the frame layout instead of being typed out by hand. The text
// is built anew on each call and nothing is kept between calls. The template must hold no other
// percent sign followed by a digit: a second %1 would be replaced by the slot list too, and a %2
// would stay in the text as it is, since only one value is supplied.
QString usageText() {
    // One entry for each slot, in slot order; the entries become a single line of help only when
    // they are joined below.
    QStringList slotNames;
    // Slots count from 0, unlike pets, which the help numbers from 1. The loop index is the very
    // number printed, so it must stay the slot's own index for the SLOT argument to mean what the
    // help says.
    for (int s = 0; s < FrameCount; ++s) {
        // Each arg() fills the lowest-numbered marker left, so the number must come first and the
        // caption second. With s = 0 and a caption of 正面 the entry reads "0 正面". The number's
        // digits bring in no new marker, so the caption can land only in %2.
        slotNames << QStringLiteral("%1 %2").arg(s).arg(frameCaptionText(s));
    }
    // The template is a plain char array with Japanese text, so its bytes are decoded explicitly
    // as UTF-8 and not by the system's locale. The join puts "、" between entries only, with none
    // before the first or after the last, and adds no line breaks: the list stays one line under
    // the template's two-space indent, however many slots there are. The list is put in by the
    // last arg(), so a percent sign in a caption would not be expanded again.
    return QString::fromUtf8(UsageTemplate).arg(slotNames.join(QStringLiteral("、")));
}

} // namespace mokorin::mkctool
