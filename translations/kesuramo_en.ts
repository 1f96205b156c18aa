<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AnalysisSession</name>
    <message>
        <source>読み筋を捨てました: %1</source>
        <translation>Line dropped: %1</translation>
    </message>
</context>
<context>
    <name>AnalysisWindow</name>
    <message>
        <source>深さ %1</source>
        <translation>depth %1</translation>
    </message>
</context>
<context>
    <name>Assets</name>
    <message>
        <source>ファイルを調べられません（%1）</source>
        <translation>the file cannot be examined (%1)</translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>「%1」を読み込めません: %2</source>
        <translation>Cannot load &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>形状がありません</source>
        <translation>the file holds no shape</translation>
    </message>
    <message>
        <source>画像として読めません</source>
        <translation>cannot be read as a picture</translation>
    </message>
    <message>
        <source>ファイルが途中で切れています</source>
        <translation>the file is cut short</translation>
    </message>
</context>
<context>
    <name>Book</name>
    <message>
        <source>定跡ファイルを開けません</source>
        <translation>The book file cannot be opened</translation>
    </message>
    <message>
        <source>やねうら王形式（#YANEURAOU-DB2016 1.00）の定跡ファイルではありません</source>
        <translation>Not a YaneuraOu book (#YANEURAOU-DB2016 1.00)</translation>
    </message>
    <message>
        <source>%1  %2回  %3</source>
        <translation>%1  %2×  %3</translation>
    </message>
</context>
<context>
    <name>CameraPresets</name>
    <message>
        <source>「%1」の %2 行目の値「%3」は数値ではありません</source>
        <translation>The value &quot;%3&quot; on line %2 of &quot;%1&quot; is not a number</translation>
    </message>
</context>
<context>
    <name>Csa</name>
    <message>
        <source>指し手の前に開始局面（PI または P1..P9）がありません</source>
        <translation>no starting position (PI or P1..P9) before the moves</translation>
    </message>
    <message>
        <source>開始局面: %1</source>
        <translation>Starting position: %1</translation>
    </message>
    <message>
        <source>盤の行に9升がありません</source>
        <translation>a board row without 9 squares</translation>
    </message>
    <message>
        <source>読めない升 &quot;%1&quot;</source>
        <translation>unreadable square &quot;%1&quot;</translation>
    </message>
    <message>
        <source>読めない駒の並び</source>
        <translation>unreadable list of pieces</translation>
    </message>
    <message>
        <source>知らない駒 &quot;%1&quot;</source>
        <translation>unknown piece &quot;%1&quot;</translation>
    </message>
    <message>
        <source>成駒か玉が持駒にあります</source>
        <translation>a promoted piece or a king in hand</translation>
    </message>
    <message>
        <source>読めない升</source>
        <translation>unreadable square</translation>
    </message>
    <message>
        <source>読めない PI 行</source>
        <translation>unreadable PI line</translation>
    </message>
    <message>
        <source>PI で除く駒がその升にありません</source>
        <translation>the piece PI removes is not on that square</translation>
    </message>
    <message>
        <source>終局の後に指し手があります</source>
        <translation>a move after the end of the game</translation>
    </message>
    <message>
        <source>読めない指し手 &quot;%1&quot;</source>
        <translation>unreadable move &quot;%1&quot;</translation>
    </message>
    <message>
        <source>手番でない側の指し手です</source>
        <translation>a move by the side not to move</translation>
    </message>
    <message>
        <source>成駒か玉を打つ指し手です</source>
        <translation>a drop of a promoted piece or a king</translation>
    </message>
    <message>
        <source>指し手の駒 %1 が %2 にありません</source>
        <translation>the moving piece %1 is not on %2</translation>
    </message>
    <message>
        <source>指せない手 %1: %2</source>
        <translation>illegal move %1: %2</translation>
    </message>
    <message>
        <source>読めない消費時間 &quot;%1&quot;</source>
        <translation>unreadable time used &quot;%1&quot;</translation>
    </message>
    <message>
        <source>知らない終局 %1 を中断として読みました</source>
        <translation>unknown ending %1, read as an interrupted game</translation>
    </message>
    <message>
        <source>持ち時間を読めません: %1</source>
        <translation>cannot read the time control: %1</translation>
    </message>
    <message>
        <source>指し手の後に局面の行があります</source>
        <translation>a position line after the moves</translation>
    </message>
    <message>
        <source>読めない局面の行</source>
        <translation>unreadable position line</translation>
    </message>
    <message>
        <source>読めない行</source>
        <translation>unreadable line</translation>
    </message>
    <message>
        <source>知らないオプション %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>%1 の値がありません</source>
        <translation>%1 has no value</translation>
    </message>
    <message>
        <source>--server %1: HOST か HOST:PORT と書きます</source>
        <translation>--server %1: write HOST or HOST:PORT</translation>
    </message>
    <message>
        <source>--games %1: 1 以上の整数を書きます</source>
        <translation>--games %1: write a whole number from 1</translation>
    </message>
    <message>
        <source>--engine %1: PATH[,NAME=VALUE...] と書きます</source>
        <translation>--engine %1: write PATH[,NAME=VALUE...]</translation>
    </message>
    <message>
        <source>%1 がありません</source>
        <translation>%1 is missing</translation>
    </message>
    <message>
        <source>ログインが拒否されました</source>
        <translation>the login was refused</translation>
    </message>
    <message>
        <source>ログインの応答がありません</source>
        <translation>the server did not answer the login</translation>
    </message>
    <message>
        <source>サーバーが終局を知らせません</source>
        <translation>the server did not end the game</translation>
    </message>
    <message>
        <source>サーバーに接続できません</source>
        <translation>the server cannot be reached</translation>
    </message>
    <message>
        <source>サーバーが接続を拒否しました</source>
        <translation>the server refused the connection</translation>
    </message>
    <message>
        <source>サーバーとの接続が切れました</source>
        <translation>the connection to the server was closed</translation>
    </message>
    <message>
        <source>サーバーとの通信に失敗しました</source>
        <translation>talking to the server failed</translation>
    </message>
    <message>
        <source>サーバーが応答しません</source>
        <translation>the server does not answer</translation>
    </message>
    <message>
        <source>長すぎる行を受け取り、捨てました</source>
        <translation>a line too long arrived and was dropped</translation>
    </message>
    <message>
        <source>対局条件の区切りが閉じていません</source>
        <translation>a block of the game summary is not closed</translation>
    </message>
    <message>
        <source>対局条件の値を読めません</source>
        <translation>a value of the game summary cannot be read</translation>
    </message>
    <message>
        <source>対局条件の局面を読めません</source>
        <translation>the position of the game summary cannot be read</translation>
    </message>
    <message>
        <source>対局条件に手番（Your_Turn）がありません</source>
        <translation>the game summary does not say our side (Your_Turn)</translation>
    </message>
    <message>
        <source>Game_Summary %1行目: %2</source>
        <translation>Game_Summary line %1: %2</translation>
    </message>
    <message>
        <source>入玉宣言は条件を満たしていません</source>
        <translation>the declaration does not meet the rule</translation>
    </message>
    <message>
        <source>サーバーが対局を中断しました</source>
        <translation>the server broke the game off</translation>
    </message>
    <message>
        <source>この時点では使えない行です</source>
        <translation>a line that cannot be used now</translation>
    </message>
    <message>
        <source>対局条件の知らない行</source>
        <translation>an unknown line of the game summary</translation>
    </message>
    <message>
        <source>サーバーの指し手 %1 を指せません</source>
        <translation>the server&apos;s move %1 cannot be played</translation>
    </message>
    <message>
        <source>対局が拒否されました（%1）</source>
        <translation>the game was rejected (%1)</translation>
    </message>
    <message>
        <source>%1分</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1ミリ秒</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>持ち時間 %1</source>
        <translation>Main time %1</translation>
    </message>
    <message>
        <source>、秒読み %1</source>
        <translation>, byoyomi %1</translation>
    </message>
    <message>
        <source>、1手ごとに %1 加算</source>
        <translation>, %1 added per move</translation>
    </message>
    <message>
        <source>、1手に最低 %1</source>
        <translation>, at least %1 per move</translation>
    </message>
    <message>
        <source>、端数は切り上げ</source>
        <translation>, a started second counts whole</translation>
    </message>
    <message>
        <source>対局 %1</source>
        <translation>Game %1</translation>
    </message>
    <message>
        <source>先手 %1</source>
        <translation>Sente %1</translation>
    </message>
    <message>
        <source>後手 %1</source>
        <translation>Gote %1</translation>
    </message>
    <message>
        <source>（こちら）</source>
        <translation> (us)</translation>
    </message>
    <message>
        <source>先手: %1</source>
        <translation>Sente: %1</translation>
    </message>
    <message>
        <source>後手: %1</source>
        <translation>Gote: %1</translation>
    </message>
    <message>
        <source>最大手数 %1</source>
        <translation>Longest game %1 moves</translation>
    </message>
    <message>
        <source>最大手数 なし</source>
        <translation>No move limit</translation>
    </message>
    <message>
        <source>宣言法 %1</source>
        <translation>Declaration rule %1</translation>
    </message>
    <message>
        <source>開始局面 %1（平手ではありません）</source>
        <translation>Start position %1 (not the even game)</translation>
    </message>
    <message>
        <source>すでに %1 手指されています</source>
        <translation>%1 moves already played</translation>
    </message>
</context>
<context>
    <name>Declaration</name>
    <message>
        <source>手番ではありません</source>
        <translation>it is not the declaring side&apos;s turn</translation>
    </message>
    <message>
        <source>玉が敵陣にありません</source>
        <translation>the king is not in the opponent&apos;s camp</translation>
    </message>
    <message>
        <source>敵陣の駒が10枚に足りません</source>
        <translation>fewer than ten pieces in the opponent&apos;s camp</translation>
    </message>
    <message>
        <source>点数が足りません</source>
        <translation>too few points</translation>
    </message>
    <message>
        <source>王手がかかっています</source>
        <translation>the king is in check</translation>
    </message>
    <message>
        <source>持ち時間が切れています</source>
        <translation>the time has run out</translation>
    </message>
</context>
<context>
    <name>EngineIdentity</name>
    <message>
        <source>オプションが %1 個を超えたため、以降を無視しました</source>
        <translation>More than %1 options: the rest were ignored</translation>
    </message>
    <message>
        <source>読めないオプション宣言を無視しました（%1）: %2</source>
        <translation>Ignored an option declaration that cannot be read (%1): %2</translation>
    </message>
</context>
<context>
    <name>EnginePlayer</name>
    <message>
        <source>エンジンの指し手 &quot;%1&quot; は指せません（%2）</source>
        <translation>The engine&apos;s move &quot;%1&quot; cannot be played (%2)</translation>
    </message>
</context>
<context>
    <name>EngineProbe</name>
    <message>
        <source>usiok の前に異常終了しました（シグナル %1）</source>
        <translation>crashed before usiok (signal %1)</translation>
    </message>
    <message>
        <source>usiok の前に終了しました（終了コード %1）</source>
        <translation>ended before usiok (exit code %1)</translation>
    </message>
    <message>
        <source>起動できません（%1）</source>
        <translation>cannot be started (%1)</translation>
    </message>
    <message>
        <source>usiok の前に終了しました</source>
        <translation>ended before usiok</translation>
    </message>
    <message>
        <source>%1 秒以内に usiok がありません</source>
        <translation>no usiok within %1 seconds</translation>
    </message>
</context>
<context>
    <name>EngineProcess</name>
    <message>
        <source>ファイルがありません</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>実行が許可されていません</source>
        <translation>not allowed to run</translation>
    </message>
    <message>
        <source>プログラムではありません</source>
        <translation>not a program</translation>
    </message>
    <message>
        <source>フォルダです</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>普通のファイルではありません</source>
        <translation>not a regular file</translation>
    </message>
</context>
<context>
    <name>EngineProfiles</name>
    <message>
        <source>エンジンが宣言していないオプション &quot;%1&quot; は送りません</source>
        <translation>Option &quot;%1&quot; is not sent: the engine does not declare it</translation>
    </message>
    <message>
        <source>オプション &quot;%1&quot; の値 &quot;%2&quot; は送りません（%3）</source>
        <translation>Option &quot;%1&quot;: value &quot;%2&quot; is not sent (%3)</translation>
    </message>
    <message>
        <source>strength が 0〜%1 ではありません</source>
        <translation>strength is not 0 to %1</translation>
    </message>
    <message>
        <source>key=value の形ではありません</source>
        <translation>not of the form key=value</translation>
    </message>
    <message>
        <source>最初の [エンジンのパス] より前にあります</source>
        <translation>before the first [engine path]</translation>
    </message>
    <message>
        <source>%1 の %2 行目: %3</source>
        <translation>%1 line %2: %3</translation>
    </message>
    <message>
        <source>オプション &quot;%1&quot; は将棋の対局に決まった値があるので送りません</source>
        <translation>Option &quot;%1&quot; is not sent: a shogi game needs its own value</translation>
    </message>
</context>
<context>
    <name>EngineThinking</name>
    <message>
        <source>▲詰み %1手</source>
        <translation>▲Mate in %1</translation>
    </message>
    <message>
        <source>▲詰み</source>
        <translation>▲Mate</translation>
    </message>
    <message>
        <source>△詰み %1手</source>
        <translation>△Mate in %1</translation>
    </message>
    <message>
        <source>△詰み</source>
        <translation>△Mate</translation>
    </message>
    <message>
        <source>%1 以上</source>
        <translation>%1 or more</translation>
    </message>
    <message>
        <source>%1 以下</source>
        <translation>%1 or less</translation>
    </message>
</context>
<context>
    <name>GameAnalysis</name>
    <message>
        <source>疑問手</source>
        <translation>Dubious move</translation>
    </message>
    <message>
        <source>悪手</source>
        <translation>Mistake</translation>
    </message>
    <message>
        <source>大悪手</source>
        <translation>Blunder</translation>
    </message>
    <message>
        <source>%1 手目の局面でエンジンの答え &quot;%2&quot; は指せない手です</source>
        <translation>In the position after move %1 the engine answered &quot;%2&quot;, which cannot be played</translation>
    </message>
    <message>
        <source>%1 手目の局面でエンジンが評価値を示しませんでした</source>
        <translation>In the position after move %1 the engine gave no evaluation</translation>
    </message>
</context>
<context>
    <name>GameCourse</name>
    <message>
        <source>入玉宣言は条件を満たしていません（%1）</source>
        <translation>The entering-king declaration does not meet the rule (%1)</translation>
    </message>
    <message>
        <source>指し手 %1 は指せません（%2）</source>
        <translation>The move %1 cannot be played (%2)</translation>
    </message>
    <message>
        <source>対局の準備が時間内に終わりませんでした</source>
        <translation>The players were not ready in time</translation>
    </message>
</context>
<context>
    <name>GameFlow</name>
    <message>
        <source>入玉宣言：入玉勝ち</source>
        <translation>Entering-king declaration: win by entering king</translation>
    </message>
    <message>
        <source>入玉宣言は条件を満たしていません：反則負け</source>
        <translation>The entering-king declaration does not meet the conditions: loss by foul</translation>
    </message>
    <message>
        <source>連続王手の千日手：先手の反則負け</source>
        <translation>Perpetual check: Sente loses by foul</translation>
    </message>
    <message>
        <source>連続王手の千日手：後手の反則負け</source>
        <translation>Perpetual check: Gote loses by foul</translation>
    </message>
    <message>
        <source>持将棋：引き分け</source>
        <translation>Impasse (jishogi): draw</translation>
    </message>
    <message>
        <source>千日手：引き分け</source>
        <translation>Repetition (sennichite): draw</translation>
    </message>
    <message>
        <source>%1。エンジンの負けです</source>
        <translation>%1. The engine loses</translation>
    </message>
    <message>
        <source>対局中にエンジンが終了しました</source>
        <translation>The engine ended during the game</translation>
    </message>
    <message>
        <source>エンジンの指し手 &quot;%1&quot; は指せません（%2）</source>
        <translation>The engine&apos;s move &quot;%1&quot; cannot be played (%2)</translation>
    </message>
    <message>
        <source>動かす駒がありません</source>
        <translation>no piece to move</translation>
    </message>
    <message>
        <source>ヒントの指し手 &quot;%1&quot; は示せません（%2）</source>
        <translation>The hint move &quot;%1&quot; cannot be shown (%2)</translation>
    </message>
    <message>
        <source>エンジンが投了しました</source>
        <translation>The engine resigned</translation>
    </message>
    <message>
        <source>エンジンの入玉宣言を認めました</source>
        <translation>The engine&apos;s entering-king declaration is accepted</translation>
    </message>
    <message>
        <source>エンジンの入玉宣言は条件を満たしていません。エンジンの負けです</source>
        <translation>The engine&apos;s entering-king declaration does not meet the conditions. The engine loses</translation>
    </message>
    <message>
        <source>棋譜を保存できません: %1</source>
        <translation>Cannot save the game record: %1</translation>
    </message>
    <message>
        <source>ネットワーク対局の間は棋譜を読み込めません</source>
        <translation>No record can be opened during a network game</translation>
    </message>
    <message>
        <source>エンジンを起動できないため、対局を断りました</source>
        <translation>The engine cannot be started: the game was declined</translation>
    </message>
    <message>
        <source>投了</source>
        <translation>Resignation</translation>
    </message>
    <message>
        <source>詰み</source>
        <translation>Mate</translation>
    </message>
    <message>
        <source>時間切れ</source>
        <translation>Time out</translation>
    </message>
    <message>
        <source>反則</source>
        <translation>Foul</translation>
    </message>
    <message>
        <source>中断</source>
        <translation>Broken off</translation>
    </message>
    <message>
        <source>千日手</source>
        <translation>Repetition (sennichite)</translation>
    </message>
    <message>
        <source>連続王手の千日手</source>
        <translation>Perpetual check</translation>
    </message>
    <message>
        <source>持将棋</source>
        <translation>Impasse (jishogi)</translation>
    </message>
    <message>
        <source>入玉宣言</source>
        <translation>Entering-king declaration</translation>
    </message>
    <message>
        <source>先手の勝ち</source>
        <translation>Sente wins</translation>
    </message>
    <message>
        <source>後手の勝ち</source>
        <translation>Gote wins</translation>
    </message>
    <message>
        <source>引き分け</source>
        <translation>draw</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>GameRecord</name>
    <message>
        <source>開始局面: %1</source>
        <translation>Starting position: %1</translation>
    </message>
    <message>
        <source>%1手目: %2</source>
        <translation>Move %1: %2</translation>
    </message>
</context>
<context>
    <name>Handicap</name>
    <message>
        <source>平手</source>
        <translation>Even game</translation>
    </message>
    <message>
        <source>香落ち</source>
        <translation>Lance handicap</translation>
    </message>
    <message>
        <source>角落ち</source>
        <translation>Bishop handicap</translation>
    </message>
    <message>
        <source>飛車落ち</source>
        <translation>Rook handicap</translation>
    </message>
    <message>
        <source>飛香落ち</source>
        <translation>Rook and lance handicap</translation>
    </message>
    <message>
        <source>二枚落ち</source>
        <translation>Two-piece handicap</translation>
    </message>
    <message>
        <source>四枚落ち</source>
        <translation>Four-piece handicap</translation>
    </message>
    <message>
        <source>六枚落ち</source>
        <translation>Six-piece handicap</translation>
    </message>
    <message>
        <source>八枚落ち</source>
        <translation>Eight-piece handicap</translation>
    </message>
    <message>
        <source>十枚落ち</source>
        <translation>Ten-piece handicap</translation>
    </message>
</context>
<context>
    <name>JapaneseMove</name>
    <message>
        <source>読めない指し手</source>
        <translation>unreadable move</translation>
    </message>
    <message>
        <source>前の指し手がないのに同があります</source>
        <translation>&quot;same square&quot; without a previous move</translation>
    </message>
    <message>
        <source>手番でない側の指し手です</source>
        <translation>a move by the side not to move</translation>
    </message>
    <message>
        <source>そこへ動ける駒がありません</source>
        <translation>no such piece can move there</translation>
    </message>
    <message>
        <source>どの駒の指し手か決まりません</source>
        <translation>more than one piece can make this move</translation>
    </message>
</context>
<context>
    <name>Jkf</name>
    <message>
        <source>JSON として読めません</source>
        <translation>not readable as JSON</translation>
    </message>
    <message>
        <source>JKF のオブジェクトではありません</source>
        <translation>not a JKF object</translation>
    </message>
    <message>
        <source>指し手の並び (moves) がありません</source>
        <translation>no list of moves (moves)</translation>
    </message>
    <message>
        <source>読めない見出し</source>
        <translation>unreadable header</translation>
    </message>
    <message>
        <source>開始局面の preset がありません</source>
        <translation>the starting position has no preset</translation>
    </message>
    <message>
        <source>知らない手合割 &quot;%1&quot;</source>
        <translation>unknown handicap &quot;%1&quot;</translation>
    </message>
    <message>
        <source>開始局面: %1</source>
        <translation>Starting position: %1</translation>
    </message>
    <message>
        <source>読めない開始局面</source>
        <translation>unreadable starting position</translation>
    </message>
    <message>
        <source>読めない升</source>
        <translation>unreadable square</translation>
    </message>
    <message>
        <source>読めない持駒</source>
        <translation>unreadable pieces in hand</translation>
    </message>
    <message>
        <source>読めない指し手の並び</source>
        <translation>unreadable list of moves</translation>
    </message>
    <message>
        <source>読めない指し手</source>
        <translation>unreadable move</translation>
    </message>
    <message>
        <source>終局の後に指し手があります</source>
        <translation>a move after the end of the game</translation>
    </message>
    <message>
        <source>終局の後から分かれる変化を読み飛ばしました</source>
        <translation>a variation branching off after an ending was skipped</translation>
    </message>
    <message>
        <source>読めない変化</source>
        <translation>unreadable variations</translation>
    </message>
    <message>
        <source>指し手のない変化を読み飛ばしました</source>
        <translation>a variation without moves was skipped</translation>
    </message>
    <message>
        <source>手番でない側の指し手です</source>
        <translation>a move by the side not to move</translation>
    </message>
    <message>
        <source>知らない駒 &quot;%1&quot;</source>
        <translation>unknown piece &quot;%1&quot;</translation>
    </message>
    <message>
        <source>読めない移動先</source>
        <translation>unreadable destination</translation>
    </message>
    <message>
        <source>前の指し手がないのに同があります</source>
        <translation>&quot;same square&quot; without a previous move</translation>
    </message>
    <message>
        <source>読めない移動元</source>
        <translation>unreadable origin</translation>
    </message>
    <message>
        <source>指し手の駒 %1 が %2 にありません</source>
        <translation>the moving piece %1 is not on %2</translation>
    </message>
    <message>
        <source>指せない手 %1: %2</source>
        <translation>illegal move %1: %2</translation>
    </message>
    <message>
        <source>読めない終局</source>
        <translation>unreadable ending</translation>
    </message>
    <message>
        <source>知らない終局 %1 を中断として読みました</source>
        <translation>unknown ending %1, read as an interrupted game</translation>
    </message>
    <message>
        <source>読めない消費時間</source>
        <translation>unreadable time used</translation>
    </message>
    <message>
        <source>読めないコメント</source>
        <translation>unreadable comment</translation>
    </message>
</context>
<context>
    <name>Kif</name>
    <message>
        <source>読めない持駒</source>
        <translation>unreadable pieces in hand</translation>
    </message>
    <message>
        <source>盤の行が9行を超えています</source>
        <translation>more than 9 board rows</translation>
    </message>
    <message>
        <source>読めない盤の行</source>
        <translation>unreadable board row</translation>
    </message>
    <message>
        <source>盤の行に9升がありません</source>
        <translation>a board row without 9 squares</translation>
    </message>
    <message>
        <source>盤の行が9行ありません</source>
        <translation>fewer than 9 board rows</translation>
    </message>
    <message>
        <source>知らない手合割 &quot;%1&quot;</source>
        <translation>unknown handicap &quot;%1&quot;</translation>
    </message>
    <message>
        <source>開始局面: %1</source>
        <translation>Starting position: %1</translation>
    </message>
    <message>
        <source>手数が大きすぎます</source>
        <translation>move number too large</translation>
    </message>
    <message>
        <source>終局の後に指し手があります</source>
        <translation>a move after the end of the game</translation>
    </message>
    <message>
        <source>手数 %1 ですが %2 のはずです</source>
        <translation>move number %1 where %2 was expected</translation>
    </message>
    <message>
        <source>読めない消費時間</source>
        <translation>unreadable time used</translation>
    </message>
    <message>
        <source>指し手の後に読めない文字があります</source>
        <translation>unreadable characters after the move</translation>
    </message>
    <message>
        <source>指せない手 %1: %2</source>
        <translation>illegal move %1: %2</translation>
    </message>
    <message>
        <source>前の指し手がないのに同があります</source>
        <translation>&quot;same square&quot; without a previous move</translation>
    </message>
    <message>
        <source>読めない移動先</source>
        <translation>unreadable destination</translation>
    </message>
    <message>
        <source>読めない駒名</source>
        <translation>unreadable piece name</translation>
    </message>
    <message>
        <source>読めない移動元</source>
        <translation>unreadable origin</translation>
    </message>
    <message>
        <source>指し手の駒 %1 が %2 にありません</source>
        <translation>the moving piece %1 is not on %2</translation>
    </message>
    <message>
        <source>%1 は打てません</source>
        <translation>%1 cannot be dropped</translation>
    </message>
    <message>
        <source>読めない行</source>
        <translation>unreadable line</translation>
    </message>
    <message>
        <source>指し手のない変化の終局を読み飛ばしました</source>
        <translation>a variation with an ending and no move was skipped</translation>
    </message>
    <message>
        <source>読めない変化の行</source>
        <translation>unreadable variation line</translation>
    </message>
    <message>
        <source>変化：%1手 の前の手がありません</source>
        <translation>no move before the variation at move %1</translation>
    </message>
    <message>
        <source>終局の後から分かれる変化を読み飛ばしました</source>
        <translation>a variation branching off after an ending was skipped</translation>
    </message>
    <message>
        <source>読めない指し手 &quot;%1&quot;</source>
        <translation>unreadable move &quot;%1&quot;</translation>
    </message>
    <message>
        <source>知らない終局 %1 を中断として読みました</source>
        <translation>unknown ending %1, read as an interrupted game</translation>
    </message>
    <message>
        <source>KI2 の指し手は ▲ か △ で始まります</source>
        <translation>KI2 moves begin with ▲ or △</translation>
    </message>
</context>
<context>
    <name>Match</name>
    <message>
        <source>開けません</source>
        <translation>cannot be opened</translation>
    </message>
    <message>
        <source>JSON として読めません</source>
        <translation>not JSON</translation>
    </message>
    <message>
        <source>JSON のオブジェクトではありません</source>
        <translation>not a JSON object</translation>
    </message>
    <message>
        <source>&quot;%1&quot; がありません</source>
        <translation>no &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; の型が違います</source>
        <translation>&quot;%1&quot; is of the wrong type</translation>
    </message>
    <message>
        <source>&quot;%1&quot; の値が使えません</source>
        <translation>&quot;%1&quot; has a value that cannot be used</translation>
    </message>
    <message>
        <source>&quot;start&quot; が対局できる局面の SFEN ではありません</source>
        <translation>&quot;start&quot; is not the SFEN of a position a game can be played from</translation>
    </message>
    <message>
        <source>知らないオプションです: %1</source>
        <translation>unknown option: %1</translation>
    </message>
    <message>
        <source>%1 の後に値がありません</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>%1 は一度だけ指定できます</source>
        <translation>%1 may be given only once</translation>
    </message>
    <message>
        <source>%1 %2: 使える範囲の整数ではありません</source>
        <translation>%1 %2: not a whole number in range</translation>
    </message>
    <message>
        <source>--engine はちょうど二つ指定します</source>
        <translation>--engine must be given exactly twice</translation>
    </message>
    <message>
        <source>--engine %1: エンジンのパスがありません</source>
        <translation>--engine %1: no engine path</translation>
    </message>
    <message>
        <source>--engine: %1: エンジンのオプションは NAME=VALUE と書きます</source>
        <translation>--engine: %1: an engine option is written NAME=VALUE</translation>
    </message>
    <message>
        <source>--games がありません</source>
        <translation>--games is missing</translation>
    </message>
    <message>
        <source>--games %1: 開始局面ごとに先後を入れ替えて二局指すので、偶数にします</source>
        <translation>--games %1: must be even, as each start is played twice with the colours swapped</translation>
    </message>
    <message>
        <source>--byoyomi、--time、--nodes、--depth のどれか一つが要ります</source>
        <translation>one of --byoyomi, --time, --nodes, --depth is needed</translation>
    </message>
    <message>
        <source>%1: --byoyomi、--time、--nodes、--depth は一つだけ指定できます</source>
        <translation>%1: only one of --byoyomi, --time, --nodes, --depth may be given</translation>
    </message>
    <message>
        <source>--time %1: 持ち時間と加算をミリ秒で MAIN_MS+INC_MS と書きます</source>
        <translation>--time %1: write the main time and the increment in milliseconds as MAIN_MS+INC_MS</translation>
    </message>
    <message>
        <source>--shard %1: 1 ≦ K ≦ N として K/N と書きます</source>
        <translation>--shard %1: write K/N with 1 ≤ K ≤ N</translation>
    </message>
    <message>
        <source>--sprt %1: ELO0,ELO1,ALPHA,BETA と書き、ELO0 &lt; ELO1、ALPHA と BETA は正で和が 1 未満にします</source>
        <translation>--sprt %1: write ELO0,ELO1,ALPHA,BETA with ELO0 &lt; ELO1 and ALPHA, BETA above 0 adding up to less than 1</translation>
    </message>
    <message>
        <source>--starts と --handicap は一緒に使えません</source>
        <translation>--starts and --handicap cannot be given together</translation>
    </message>
    <message>
        <source>--handicap %1: 知らない手合割です</source>
        <translation>--handicap %1: unknown handicap</translation>
    </message>
    <message>
        <source>--out がありません</source>
        <translation>--out is missing</translation>
    </message>
    <message>
        <source>merge には一つ以上のフォルダを指定します</source>
        <translation>merge needs at least one folder</translation>
    </message>
    <message>
        <source>--resign-adjudication %1: 評価値の閾値 (センチポーン) と手数を CP,MOVES とどちらも 1 以上で書きます</source>
        <translation>--resign-adjudication %1: write the evaluation threshold in centipawns and the number of moves as CP,MOVES, both 1 or more</translation>
    </message>
    <message>
        <source>%1: エンジンが最初の対局の準備を終えられないので連続対局を止めます (%2)</source>
        <translation>%1: the engine could not get ready for its first games, so the series stops (%2)</translation>
    </message>
    <message>
        <source>開始局面が一つもありません</source>
        <translation>no start position</translation>
    </message>
    <message>
        <source>局面の後に &quot;moves&quot; がありません</source>
        <translation>no &quot;moves&quot; after the position</translation>
    </message>
    <message>
        <source>%1 は指し手として読めません</source>
        <translation>%1 is not a move</translation>
    </message>
    <message>
        <source>対局が終わった局面です</source>
        <translation>the game is over in this position</translation>
    </message>
    <message>
        <source>%1: エンジンがありません</source>
        <translation>%1: no such engine</translation>
    </message>
    <message>
        <source>%1: エンジンを実行できません</source>
        <translation>%1: the engine cannot be run</translation>
    </message>
    <message>
        <source>%1: フォルダを作れません</source>
        <translation>%1: the folder cannot be made</translation>
    </message>
    <message>
        <source>%1: 書き込めません</source>
        <translation>%1: cannot be written</translation>
    </message>
    <message>
        <source>%1: series.json がありません</source>
        <translation>%1: no series.json</translation>
    </message>
    <message>
        <source>%1: 連続対局の設定として読めません</source>
        <translation>%1: not the settings of a series</translation>
    </message>
    <message>
        <source>%1: 別の連続対局のフォルダです (&quot;%2&quot; が違います)</source>
        <translation>%1: the folder of another series (&quot;%2&quot; differs)</translation>
    </message>
    <message>
        <source>第 %1 局が %2 と %3 の両方にあります</source>
        <translation>game %1 is both in %2 and in %3</translation>
    </message>
    <message>
        <source>%1: 第 %2 局はこの連続対局に合いません (&quot;%3&quot;)</source>
        <translation>%1: game %2 does not belong to this series (&quot;%3&quot;)</translation>
    </message>
    <message>
        <source>続行</source>
        <translation>continue</translation>
    </message>
    <message>
        <source>H0 採択</source>
        <translation>H0 accepted</translation>
    </message>
    <message>
        <source>H1 採択</source>
        <translation>H1 accepted</translation>
    </message>
    <message>
        <source>Elo 差: %1 ± %2 (95 %: %3 〜 %4)、LOS: %5、引き分け率: %6</source>
        <translation>Elo difference: %1 ± %2 (95 %: %3 to %4), LOS: %5, draw ratio: %6</translation>
    </message>
    <message>
        <source>組 (0〜2 点): %1 %2 %3 %4 %5</source>
        <translation>Pairs (0-2 points): %1 %2 %3 %4 %5</translation>
    </message>
    <message>
        <source>SPRT (Elo %1 〜 %2, α %3, β %4): LLR %5 [%6, %7] %8</source>
        <translation>SPRT (Elo %1 to %2, alpha %3, beta %4): LLR %5 [%6, %7] %8</translation>
    </message>
    <message>
        <source>%1 対 %2: 終わった対局はまだありません</source>
        <translation>%1 vs %2: no game has ended yet</translation>
    </message>
    <message>
        <source>%1 対 %2: %3 局、%4 勝 %5 敗 %6 分 (得点率 %7)</source>
        <translation>%1 vs %2: %3 games, won %4, lost %5, drawn %6 (score %7)</translation>
    </message>
    <message>
        <source>  %1 の先手番: %2 勝 %3 敗 %4 分、後手番: %5 勝 %6 敗 %7 分</source>
        <translation>  %1 as sente: won %2, lost %3, drawn %4; as gote: won %5, lost %6, drawn %7</translation>
    </message>
    <message>
        <source>  先手の勝ち %1、後手の勝ち %2、引き分け %3</source>
        <translation>  sente won %1, gote won %2, draws %3</translation>
    </message>
    <message>
        <source>--engine-time %1: エンジンの番号と時間を N:byoyomi=MS、N:time=MAIN_MS+INC_MS、N:nodes=N、N:depth=N のどれかで書きます</source>
        <translation>--engine-time %1: give the engine&apos;s number and its limit as N:byoyomi=MS, N:time=MAIN_MS+INC_MS, N:nodes=N or N:depth=N</translation>
    </message>
</context>
<context>
    <name>Notation</name>
    <message>
        <source>指し手として読めません: &quot;%1&quot;</source>
        <translation>Not a move: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>移動先が盤の外です</source>
        <translation>the destination is off the board</translation>
    </message>
    <message>
        <source>打つ駒の文字が分かりません</source>
        <translation>unknown piece letter for the drop</translation>
    </message>
    <message>
        <source>移動元が盤の外です</source>
        <translation>the origin is off the board</translation>
    </message>
</context>
<context>
    <name>Position</name>
    <message>
        <source>移動先が盤の外です</source>
        <translation>the destination is off the board</translation>
    </message>
    <message>
        <source>移動元が盤の外です</source>
        <translation>the origin is off the board</translation>
    </message>
    <message>
        <source>移動元に駒がありません</source>
        <translation>no piece on the origin square</translation>
    </message>
    <message>
        <source>移動元の駒は相手の駒です</source>
        <translation>the piece on the origin square is the opponent&apos;s</translation>
    </message>
    <message>
        <source>移動先に自分の駒があります</source>
        <translation>own piece on the destination square</translation>
    </message>
    <message>
        <source>玉は取れません</source>
        <translation>the king cannot be captured</translation>
    </message>
    <message>
        <source>成れない駒を成ろうとしました</source>
        <translation>that piece cannot promote</translation>
    </message>
    <message>
        <source>その駒はそこへ動けません</source>
        <translation>that piece cannot move there</translation>
    </message>
    <message>
        <source>敵陣の外では成れません</source>
        <translation>no promotion outside the promotion zone</translation>
    </message>
    <message>
        <source>そこでは成らなければなりません</source>
        <translation>the piece must promote there</translation>
    </message>
    <message>
        <source>駒のある升には打てません</source>
        <translation>cannot drop onto an occupied square</translation>
    </message>
    <message>
        <source>持駒にない駒は打てません</source>
        <translation>that piece is not in hand</translation>
    </message>
    <message>
        <source>そこには打てません</source>
        <translation>cannot drop there</translation>
    </message>
    <message>
        <source>王手放置: 自玉に王手がかかったままです</source>
        <translation>Leaving the king in check: the king is still in check</translation>
    </message>
    <message>
        <source>二歩: 同じ筋に成っていない歩が2枚になります</source>
        <translation>Nifu: two unpromoted pawns on one file</translation>
    </message>
    <message>
        <source>打ち歩詰め: 歩を打って詰めています</source>
        <translation>Uchifuzume: checkmate by a pawn drop</translation>
    </message>
</context>
<context>
    <name>RecordFiles</name>
    <message>
        <source>Shift_JIS で書けない文字「%1」があります。%2 で保存してください</source>
        <translation>The character “%1” cannot be written in Shift_JIS. Save as %2 instead</translation>
    </message>
    <message>
        <source>空のファイルです</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>棋譜ではなくバイナリファイルです</source>
        <translation>a binary file, not a game record</translation>
    </message>
    <message>
        <source>Shift_JIS の文字ではありません</source>
        <translation>not Shift_JIS text</translation>
    </message>
    <message>
        <source>UTF-8 の文字ではありません</source>
        <translation>not UTF-8 text</translation>
    </message>
    <message>
        <source>棋譜の形式がわかりません（.kif .kifu .ki2 .ki2u .csa .jkf .sfen .usi）</source>
        <translation>unknown record format (.kif .kifu .ki2 .ki2u .csa .jkf .sfen .usi)</translation>
    </message>
    <message>
        <source>開けません（%1）</source>
        <translation>cannot be opened (%1)</translation>
    </message>
    <message>
        <source>読めません（%1）</source>
        <translation>cannot be read (%1)</translation>
    </message>
    <message>
        <source>フォルダです。棋譜のファイルを選んでください</source>
        <translation>a folder; choose a game record file</translation>
    </message>
    <message>
        <source>普通のファイルではありません（デバイスや FIFO など）</source>
        <translation>not a regular file (a device, a FIFO, ...)</translation>
    </message>
    <message>
        <source>書き込めません（%1）</source>
        <translation>cannot be written (%1)</translation>
    </message>
</context>
<context>
    <name>Referee</name>
    <message>
        <source>終局しています: 手番の側は詰んでいます</source>
        <translation>the game is over: the side to move is checkmated</translation>
    </message>
</context>
<context>
    <name>SampleLibrary</name>
    <message>
        <source>ファイルが途中で切れています</source>
        <translation>the file is cut short</translation>
    </message>
    <message>
        <source>音声ファイルを読めません: %1 (%2)</source>
        <translation>Cannot read the sound file %1 (%2)</translation>
    </message>
</context>
<context>
    <name>SceneRenderer</name>
    <message>
        <source>OpenGL 3.3 が使えません (%1.%2)</source>
        <translation>OpenGL 3.3 is not available (%1.%2)</translation>
    </message>
    <message>
        <source>シェーダーを作れません: %1</source>
        <translation>Cannot build the shaders: %1</translation>
    </message>
</context>
<context>
    <name>SeriesChoices</name>
    <message>
        <source>「名前=値」の形ではありません</source>
        <translation>not of the form &quot;name=value&quot;</translation>
    </message>
    <message>
        <source>知らない名前です: %1</source>
        <translation>unknown name: %1</translation>
    </message>
    <message>
        <source>%1 の値が使えません</source>
        <translation>the value of %1 cannot be used</translation>
    </message>
    <message>
        <source>%1:%2: %3（初期値を使います）</source>
        <translation>%1:%2: %3 (the default is used)</translation>
    </message>
    <message>
        <source>エンジンを二つ選んでください</source>
        <translation>Choose two engines</translation>
    </message>
    <message>
        <source>開始局面のファイルを選んでください</source>
        <translation>Choose the file of start positions</translation>
    </message>
    <message>
        <source>SPRT の elo1 は elo0 より大きくしてください</source>
        <translation>The SPRT&apos;s elo1 must be greater than elo0</translation>
    </message>
</context>
<context>
    <name>ServerList</name>
    <message>
        <source>「ホスト ポート 名前」の形ではありません</source>
        <translation>not of the form &quot;host port name&quot;</translation>
    </message>
    <message>
        <source>ポートが 1 から 65535 の整数ではありません</source>
        <translation>the port is not a whole number from 1 to 65535</translation>
    </message>
    <message>
        <source>同じサーバーが上にあります</source>
        <translation>the same server stands higher up</translation>
    </message>
    <message>
        <source>%1 の %2 行目を読み捨てました（%3）</source>
        <translation>%1, line %2 was skipped (%3)</translation>
    </message>
</context>
<context>
    <name>SettingsFiles</name>
    <message>
        <source>パスが空です</source>
        <translation>the path is empty</translation>
    </message>
    <message>
        <source>パスに改行が含まれています</source>
        <translation>the path contains a line break</translation>
    </message>
    <message>
        <source>パスに NUL 文字が含まれています</source>
        <translation>the path contains a NUL character</translation>
    </message>
    <message>
        <source>パスが長すぎます</source>
        <translation>the path is too long</translation>
    </message>
    <message>
        <source>%1 の %2 行目の手合割「%3」は知らないため平手にしました</source>
        <translation>%1, line %2: unknown handicap &quot;%3&quot;, an even game is set instead</translation>
    </message>
    <message>
        <source>%1 の %2 行目を読み捨てました（%3）</source>
        <translation>%1, line %2 was skipped (%3)</translation>
    </message>
    <message>
        <source>%1 の %2 行目が整数ではありません。ここから先は今の設定のままです。</source>
        <translation>%1, line %2 is not a whole number. The settings from there on are left as they are.</translation>
    </message>
    <message>
        <source>%1 に書き込めません（%2）</source>
        <translation>%1 cannot be written (%2)</translation>
    </message>
    <message>
        <source>%1:%2: 使えない行です（初期値を使います）: %3</source>
        <translation>%1:%2: a line that cannot be used (the default stands): %3</translation>
    </message>
</context>
<context>
    <name>Sfen</name>
    <message>
        <source>局面には盤・手番・持駒が必要です</source>
        <translation>a position needs the board, the side to move and the pieces in hand</translation>
    </message>
    <message>
        <source>局面の後に余分な文字があります</source>
        <translation>extra characters after the position</translation>
    </message>
    <message>
        <source>%1段目が9升ではありません</source>
        <translation>rank %1 does not have 9 squares</translation>
    </message>
    <message>
        <source>%1段目が9升を超えています</source>
        <translation>rank %1 has more than 9 squares</translation>
    </message>
    <message>
        <source>段が9段を超えています</source>
        <translation>more than 9 ranks</translation>
    </message>
    <message>
        <source>盤が9段9升ではありません</source>
        <translation>the board is not 9 by 9</translation>
    </message>
    <message>
        <source>知らない駒の文字 &apos;%1&apos;</source>
        <translation>unknown piece letter &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;+&apos; の後に駒の文字がありません</source>
        <translation>&apos;+&apos; without a piece letter after it</translation>
    </message>
    <message>
        <source>&apos;+%1&apos; は成れない駒です</source>
        <translation>&apos;+%1&apos;: that piece cannot promote</translation>
    </message>
    <message>
        <source>駒が多すぎます &apos;%1&apos;</source>
        <translation>too many pieces &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は %2段目では動けません</source>
        <translation>&apos;%1&apos; has no move from rank %2</translation>
    </message>
    <message>
        <source>二歩: %1筋に成っていない歩が2枚あります</source>
        <translation>Nifu: two unpromoted pawns on file %1</translation>
    </message>
    <message>
        <source>手番が b でも w でもありません</source>
        <translation>the side to move is neither b nor w</translation>
    </message>
    <message>
        <source>知らない持駒 &apos;%1&apos;</source>
        <translation>unknown piece in hand &apos;%1&apos;</translation>
    </message>
    <message>
        <source>持駒の数が 0 で始まっています</source>
        <translation>a count in hand starts with 0</translation>
    </message>
    <message>
        <source>同じ駒の持駒が18枚を超えています</source>
        <translation>more than 18 of one piece in hand</translation>
    </message>
    <message>
        <source>持駒の数の後に駒がありません</source>
        <translation>a count in hand without a piece</translation>
    </message>
    <message>
        <source>手数が1以上の数ではありません</source>
        <translation>the move number is not a number from 1 up</translation>
    </message>
    <message>
        <source>手番でない側に王手がかかっています</source>
        <translation>the side not to move is in check</translation>
    </message>
    <message>
        <source>双方の玉が盤上に必要です</source>
        <translation>both kings must be on the board</translation>
    </message>
</context>
<context>
    <name>SoundManager</name>
    <message>
        <source>音声出力装置を開けません。音なしで続けます。</source>
        <translation>No sound output device can be opened. Carrying on without sound.</translation>
    </message>
</context>
<context>
    <name>Strength</name>
    <message>
        <source>最強</source>
        <translation>Strongest</translation>
    </message>
    <message>
        <source>上級</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>中級</source>
        <translation>Intermediate</translation>
    </message>
    <message>
        <source>初級</source>
        <translation>Novice</translation>
    </message>
    <message>
        <source>入門</source>
        <translation>Beginner</translation>
    </message>
</context>
<context>
    <name>StudyLine</name>
    <message>
        <source>読み筋の %1 手目 &quot;%2&quot; は指し手として読めません</source>
        <translation>Move %1 of the line, &quot;%2&quot;, is no move</translation>
    </message>
    <message>
        <source>読み筋の %1 手目 &quot;%2&quot; は指せない手です</source>
        <translation>Move %1 of the line, &quot;%2&quot;, cannot be played</translation>
    </message>
    <message>
        <source>読み筋に指し手がありません</source>
        <translation>The line has no moves</translation>
    </message>
    <message>
        <source>詰み手順の %1 手目 &quot;%2&quot; は王手ではありません</source>
        <translation>Move %1 of the mate, &quot;%2&quot;, is no check</translation>
    </message>
    <message>
        <source>詰み手順の最後で玉が詰んでいません</source>
        <translation>The king is not mated at the end of the mate line</translation>
    </message>
    <message>
        <source>詰み手順の最後で詰んでいるのは攻め方です</source>
        <translation>The mate line ends with the attacker mated</translation>
    </message>
</context>
<context>
    <name>StudySession</name>
    <message>
        <source>シグナル %1</source>
        <translation>signal %1</translation>
    </message>
    <message>
        <source>終了コード %1</source>
        <translation>exit code %1</translation>
    </message>
    <message>
        <source>エンジンを起動できません（%1）</source>
        <translation>The engine cannot be started (%1)</translation>
    </message>
    <message>
        <source>エンジンが終了しました（%1）</source>
        <translation>The engine has ended (%1)</translation>
    </message>
    <message>
        <source>エンジンが %1 秒以内に準備を終えませんでした</source>
        <translation>The engine was not ready within %1 seconds</translation>
    </message>
    <message>
        <source>エンジンが %1 秒以内に bestmove を返しませんでした</source>
        <translation>The engine did not answer bestmove within %1 seconds</translation>
    </message>
    <message>
        <source>エンジンが USI でない行を送り続けました: %1</source>
        <translation>The engine kept writing lines that are no USI: %1</translation>
    </message>
    <message>
        <source>エンジン %1 は MultiPV を持たないため、読み筋は 1 つだけです</source>
        <translation>Engine %1 has no MultiPV: one line only</translation>
    </message>
    <message>
        <source>出力が閉じられました</source>
        <translation>its output was closed</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>アクセスが許可されていません</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>読み取り専用のファイルシステムです</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>ディスクに空きがありません</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>ファイルまたはフォルダがありません</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>パスの途中がフォルダではありません</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>フォルダです</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>名前が長すぎます</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>入出力エラーです</source>
        <translation>input/output error</translation>
    </message>
</context>
<context>
    <name>TitleText</name>
    <message>
        <source>Kesuramo将棋</source>
        <translation>Kesuramo Shogi</translation>
    </message>
    <message>
        <source>%1 手目</source>
        <translation>Move %1</translation>
    </message>
    <message>
        <source>先手%1</source>
        <translation>Sente %1</translation>
    </message>
    <message>
        <source>後手%1</source>
        <translation>Gote %1</translation>
    </message>
</context>
<context>
    <name>UsiDialogue</name>
    <message>
        <source>初期化中 1秒</source>
        <translation>Starting 1 s</translation>
    </message>
    <message>
        <source>対局開始</source>
        <translation>Start game</translation>
    </message>
    <message>
        <source>停止 対局不可</source>
        <translation>Stopped: no game</translation>
    </message>
    <message>
        <source>初期化中 %1秒</source>
        <translation>Starting %1 s</translation>
    </message>
    <message>
        <source>エンジンを起動できません: %1（%2）</source>
        <translation>Cannot start the engine: %1 (%2)</translation>
    </message>
    <message>
        <source>エンジンが終了しました（終了コード %1）</source>
        <translation>The engine ended (exit code %1)</translation>
    </message>
    <message>
        <source>エンジンが異常終了しました（シグナル %1）</source>
        <translation>The engine crashed (signal %1)</translation>
    </message>
    <message>
        <source>エンジンが終了しないため強制終了しました（終了コード %1）</source>
        <translation>The engine would not end and was stopped (exit code %1)</translation>
    </message>
    <message>
        <source>エンジンが終了しないため強制終了しました（シグナル %1）</source>
        <translation>The engine would not end and was stopped (signal %1)</translation>
    </message>
    <message>
        <source>（受信した %1 行が %2 バイトを超えたため、超えた分を読み捨てました）</source>
        <translation>(%1 received lines were longer than %2 bytes; the excess was dropped)</translation>
    </message>
    <message>
        <source>（このエンジンは btime と wtime を逆に読むため、入れ替えて送ります）</source>
        <translation>(this engine reads btime and wtime the other way round: they are sent swapped)</translation>
    </message>
</context>
<context>
    <name>UsiOption</name>
    <message>
        <source>値に改行は使えません</source>
        <translation>a value may not hold a line break</translation>
    </message>
    <message>
        <source>true か false ではありません</source>
        <translation>not true or false</translation>
    </message>
    <message>
        <source>整数ではありません</source>
        <translation>not a whole number</translation>
    </message>
    <message>
        <source>%1〜%2 の範囲の外です</source>
        <translation>outside %1 to %2</translation>
    </message>
    <message>
        <source>選択肢のどれでもありません</source>
        <translation>not one of the choices</translation>
    </message>
</context>
<context>
    <name>UsiRecord</name>
    <message>
        <source>ファイルに複数の対局があります</source>
        <translation>the file holds more than one game</translation>
    </message>
    <message>
        <source>局面の行がありません</source>
        <translation>no position line</translation>
    </message>
    <message>
        <source>開始局面: %1</source>
        <translation>Starting position: %1</translation>
    </message>
    <message>
        <source>&quot;moves&quot; がありません</source>
        <translation>&quot;moves&quot; is missing</translation>
    </message>
    <message>
        <source>%1手目 %2: %3</source>
        <translation>move %1 %2: %3</translation>
    </message>
</context>
<context>
    <name>kesuramo::AnalysisWindow</name>
    <message>
        <source>検討</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>読み筋 </source>
        <translation>Lines </translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>対局設定で検討するエンジンを選んでください</source>
        <translation>Choose the engine to analyse with in the game settings</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>対局中のエンジンの手番は検討できません</source>
        <translation>No analysis on the turn of an engine playing a game</translation>
    </message>
    <message>
        <source>この局面は検討できません</source>
        <translation>This position cannot be analysed</translation>
    </message>
    <message>
        <source>詰み探索</source>
        <translation>Mate search</translation>
    </message>
    <message>
        <source>詰みを探しています…</source>
        <translation>Searching for a mate…</translation>
    </message>
    <message>
        <source>%1手詰: %2</source>
        <translation>Mate in %1: %2</translation>
    </message>
    <message>
        <source>不詰です</source>
        <translation>No mate</translation>
    </message>
    <message>
        <source>%1 秒で詰みは見つかりませんでした</source>
        <translation>No mate found in %1 s</translation>
    </message>
    <message>
        <source>このエンジンは詰み探索ができません</source>
        <translation>This engine cannot search for mates</translation>
    </message>
    <message>
        <source>手順を再生</source>
        <translation>Play the line</translation>
    </message>
    <message>
        <source>棋譜解析…</source>
        <translation>Game analysis…</translation>
    </message>
    <message>
        <source>クリックした読み筋を盤上で再生します</source>
        <translation>Click a line to play it out on the board</translation>
    </message>
    <message>
        <source>◀</source>
        <translation>◀</translation>
    </message>
    <message>
        <source>▶</source>
        <translation>▶</translation>
    </message>
    <message>
        <source>元の局面</source>
        <translation>Back to the position</translation>
    </message>
    <message>
        <source>%1 / %2手</source>
        <translation>%1 / %2 moves</translation>
    </message>
    <message>
        <source>定跡</source>
        <translation>Book</translation>
    </message>
</context>
<context>
    <name>kesuramo::CommandWindow</name>
    <message>
        <source>コマンド情報</source>
        <translation>Command information</translation>
    </message>
    <message>
        <source>送信コマンド</source>
        <translation>Sent commands</translation>
    </message>
    <message>
        <source>受信コマンド</source>
        <translation>Received commands</translation>
    </message>
    <message>
        <source>棋譜</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>取駒</source>
        <translation>Captures</translation>
    </message>
    <message>
        <source>秒間受信コマンド</source>
        <translation>Received per second</translation>
    </message>
    <message>
        <source>手駒表示</source>
        <translation>Hands</translation>
    </message>
    <message>
        <source>駒番表示</source>
        <translation>Piece nos.</translation>
    </message>
    <message>
        <source>効果表示</source>
        <translation>Attacks</translation>
    </message>
    <message>
        <source>駒TEST</source>
        <translation>Piece test</translation>
    </message>
    <message>
        <source>通信</source>
        <translation>Network traffic</translation>
    </message>
</context>
<context>
    <name>kesuramo::EngineChooser</name>
    <message>
        <source>エンジン設定</source>
        <translation>Engine settings</translation>
    </message>
    <message>
        <source>棋力</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>作者: %1</source>
        <translation>Author: %1</translation>
    </message>
    <message>
        <source>このエンジンの棋力は選べません（対局を一度行うと分かります）</source>
        <translation>This engine&apos;s strength cannot be chosen (known after one game against it)</translation>
    </message>
    <message>
        <source>確認中: %1</source>
        <translation>Checking: %1</translation>
    </message>
    <message>
        <source>USI エンジンではありません: %1（%2）</source>
        <translation>Not a USI engine: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>kesuramo::EngineOptionsWindow</name>
    <message>
        <source>ボタン</source>
        <translation>button</translation>
    </message>
    <message>
        <source>%1（%2〜%3）</source>
        <translation>%1 (%2 to %3)</translation>
    </message>
    <message>
        <source>（空）</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>エンジン設定 - %1</source>
        <translation>Engine settings - %1</translation>
    </message>
    <message>
        <source>オプション</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>値</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>既定値</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>このエンジンにはオプションがありません</source>
        <translation>This engine has no options</translation>
    </message>
    <message>
        <source>参照…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>ファイルを選ぶ</source>
        <translation>Choose a file</translation>
    </message>
    <message>
        <source>対局開始時に押す</source>
        <translation>Press at game start</translation>
    </message>
    <message>
        <source>既定に戻す</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>kesuramo::EnvironmentDialog</name>
    <message>
        <source>環境設定</source>
        <translation>Environment</translation>
    </message>
    <message>
        <source>盤</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>駒台</source>
        <translation>Stands</translation>
    </message>
    <message>
        <source>駒</source>
        <translation>Pieces</translation>
    </message>
    <message>
        <source>畳</source>
        <translation>Floor</translation>
    </message>
    <message>
        <source>カメラ操作</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>前</source>
        <translation>Fwd</translation>
    </message>
    <message>
        <source>後</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>左</source>
        <translation>L</translation>
    </message>
    <message>
        <source>右</source>
        <translation>R</translation>
    </message>
    <message>
        <source>距離</source>
        <translation>Dist</translation>
    </message>
    <message>
        <source>角度</source>
        <translation>Tilt</translation>
    </message>
    <message>
        <source>視点 保存</source>
        <translation>Save view</translation>
    </message>
    <message>
        <source>視点 読込</source>
        <translation>Load view</translation>
    </message>
    <message>
        <source>環境音量</source>
        <translation>Ambience volume</translation>
    </message>
    <message>
        <source>環境音間隔(秒)</source>
        <translation>Ambience interval (s)</translation>
    </message>
    <message>
        <source>盤面の表示</source>
        <translation>Board display</translation>
    </message>
    <message>
        <source>指せる升を示す</source>
        <translation>Show legal squares</translation>
    </message>
    <message>
        <source>相手の駒の動き</source>
        <translation>Opponent&apos;s moves</translation>
    </message>
    <message>
        <source>ふつう</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>速く</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>動かさない</source>
        <translation>No animation</translation>
    </message>
    <message>
        <source>秒読みの音</source>
        <translation>Byoyomi sounds</translation>
    </message>
    <message>
        <source>鳴らす</source>
        <translation>On</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Vol.</translation>
    </message>
    <message>
        <source>先手1 保存</source>
        <translation>Sente 1</translation>
    </message>
    <message>
        <source>先手2 保存</source>
        <translation>Sente 2</translation>
    </message>
    <message>
        <source>後手1 保存</source>
        <translation>Gote 1</translation>
    </message>
    <message>
        <source>後手2 保存</source>
        <translation>Gote 2</translation>
    </message>
    <message>
        <source>先手1 読込</source>
        <translation>Sente 1</translation>
    </message>
    <message>
        <source>先手2 読込</source>
        <translation>Sente 2</translation>
    </message>
    <message>
        <source>後手1 読込</source>
        <translation>Gote 1</translation>
    </message>
    <message>
        <source>後手2 読込</source>
        <translation>Gote 2</translation>
    </message>
    <message>
        <source>定跡</source>
        <translation>Book</translation>
    </message>
    <message>
        <source>やねうら王形式の定跡ファイル</source>
        <translation>A book file in YaneuraOu&apos;s text format</translation>
    </message>
    <message>
        <source>参照...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>定跡ファイル</source>
        <translation>Book file</translation>
    </message>
    <message>
        <source>定跡 (*.db *.txt);;すべてのファイル (*)</source>
        <translation>Books (*.db *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>最強未満のエンジンは定跡から指す</source>
        <translation>Engines below full strength open from the book</translation>
    </message>
</context>
<context>
    <name>kesuramo::GameControlWindow</name>
    <message>
        <source>対局操作</source>
        <translation>Game controls</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>進む</source>
        <translation>Fwd</translation>
    </message>
    <message>
        <source>続行</source>
        <translation>Play on</translation>
    </message>
    <message>
        <source>投了</source>
        <translation>Resign</translation>
    </message>
    <message>
        <source>宣言</source>
        <translation>Declare</translation>
    </message>
    <message>
        <source>棋譜保存</source>
        <translation>Save record</translation>
    </message>
    <message>
        <source>棋譜読込</source>
        <translation>Open record</translation>
    </message>
    <message>
        <source>先手 %1点
後手 %2点</source>
        <translation>Sente %1 pts
Gote %2 pts</translation>
    </message>
    <message>
        <source>最近の棋譜</source>
        <translation>Recent</translation>
    </message>
</context>
<context>
    <name>kesuramo::GameSettingsDialog</name>
    <message>
        <source>対局設定</source>
        <translation>Game settings</translation>
    </message>
    <message>
        <source>ほか %1 行</source>
        <translation>and %1 more lines</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>エンジン登録</source>
        <translation>Add engine</translation>
    </message>
    <message>
        <source>エンジン削除</source>
        <translation>Remove engine</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>人間</source>
        <translation>Human</translation>
    </message>
    <message>
        <source>先手</source>
        <translation>Sente</translation>
    </message>
    <message>
        <source>後手</source>
        <translation>Gote</translation>
    </message>
    <message>
        <source>手合割</source>
        <translation>Handicap</translation>
    </message>
    <message>
        <source>下手</source>
        <translation>Shitate</translation>
    </message>
    <message>
        <source>上手</source>
        <translation>Uwate</translation>
    </message>
    <message>
        <source>持ち時間（分）</source>
        <translation>Time (min)</translation>
    </message>
    <message>
        <source>秒読み（秒）</source>
        <translation>Byoyomi (s)</translation>
    </message>
    <message>
        <source>加算（秒）</source>
        <translation>Increment (s)</translation>
    </message>
    <message>
        <source>手数</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>最大手数</source>
        <translation>Move limit</translation>
    </message>
    <message>
        <source>人間の持ち時間（分）が整数ではありません</source>
        <translation>The human&apos;s main time (min) is not a whole number</translation>
    </message>
    <message>
        <source>人間の秒読み（秒）が整数ではありません</source>
        <translation>The human&apos;s byoyomi (s) is not a whole number</translation>
    </message>
    <message>
        <source>CPUの持ち時間（分）が整数ではありません</source>
        <translation>The CPU&apos;s main time (min) is not a whole number</translation>
    </message>
    <message>
        <source>CPUの秒読み（秒）が整数ではありません</source>
        <translation>The CPU&apos;s byoyomi (s) is not a whole number</translation>
    </message>
    <message>
        <source>人間の加算（秒）が整数ではありません</source>
        <translation>The human&apos;s increment (s) is not a whole number</translation>
    </message>
    <message>
        <source>CPUの加算（秒）が整数ではありません</source>
        <translation>The CPU&apos;s increment (s) is not a whole number</translation>
    </message>
    <message>
        <source>最大手数は 1 から %1 までの整数です</source>
        <translation>The move limit is a whole number from 1 to %1</translation>
    </message>
    <message>
        <source>ファイルが見つかりません（名前の文字コードが読めないときもこうなります）</source>
        <translation>File not found (also when its name&apos;s encoding cannot be read)</translation>
    </message>
    <message>
        <source>このエンジンは登録できません: %1</source>
        <translation>This engine cannot be added: %1</translation>
    </message>
    <message>
        <source>対局するエンジンを一覧から選んでください</source>
        <translation>Choose the engine to play from the list</translation>
    </message>
    <message>
        <source>エンジン %1 を起動できません（%2）。別のエンジンを選ぶか、エンジン削除で一覧から外してください</source>
        <translation>The engine %1 cannot be started (%2). Choose another engine, or take it off the list with Remove engine</translation>
    </message>
    <message>
        <source>人間 対 エンジン</source>
        <translation>Human vs engine</translation>
    </message>
    <message>
        <source>人間 対 人間</source>
        <translation>Human vs human</translation>
    </message>
    <message>
        <source>エンジン 対 エンジン</source>
        <translation>Engine vs engine</translation>
    </message>
    <message>
        <source>人間の側で指すエンジン</source>
        <translation>The engine that plays the human&apos;s side</translation>
    </message>
    <message>
        <source>人間の側で指すエンジンを選んでください</source>
        <translation>Choose the engine that plays the human&apos;s side</translation>
    </message>
    <message>
        <source>エンジン %1 を起動できません（%2）</source>
        <translation>Engine %1 cannot be started (%2)</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>kesuramo::MainWindow</name>
    <message>
        <source>Kesuramo将棋</source>
        <translation>Kesuramo Shogi</translation>
    </message>
    <message>
        <source>成る</source>
        <translation>Promote</translation>
    </message>
    <message>
        <source>成らず</source>
        <translation>Don&apos;t promote</translation>
    </message>
    <message>
        <source>棋譜保存</source>
        <translation>Save game record</translation>
    </message>
    <message>
        <source>棋譜読込</source>
        <translation>Open game record</translation>
    </message>
    <message>
        <source>棋譜を保存できませんでした。
%1</source>
        <translation>The game record could not be saved.
%1</translation>
    </message>
    <message>
        <source>棋譜を読み込めませんでした。
%1</source>
        <translation>The game record could not be read.
%1</translation>
    </message>
    <message>
        <source>クリップボード</source>
        <translation>clipboard</translation>
    </message>
    <message>
        <source>設定を保存できませんでした。
%1</source>
        <translation>The settings could not be saved.
%1</translation>
    </message>
    <message>
        <source>棋譜 (*.kifu *.kif *.ki2 *.ki2u *.jkf *.csa *.sfen *.usi)</source>
        <translation>Game records (*.kifu *.kif *.ki2 *.ki2u *.jkf *.csa *.sfen *.usi)</translation>
    </message>
    <message>
        <source>画像(&amp;P)</source>
        <translation>&amp;Picture</translation>
    </message>
    <message>
        <source>画像を保存(&amp;S)...</source>
        <translation>&amp;Save picture...</translation>
    </message>
    <message>
        <source>画像をコピー(&amp;C)</source>
        <translation>&amp;Copy picture</translation>
    </message>
    <message>
        <source>%1 × %2 ピクセル</source>
        <translation>%1 × %2 pixels</translation>
    </message>
    <message>
        <source>画像を保存</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>大きさ</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>画像を保存できませんでした。
%1</source>
        <translation>The picture could not be saved.
%1</translation>
    </message>
    <message>
        <source>連続対局(&amp;R)</source>
        <translation>&amp;Engine match</translation>
    </message>
    <message>
        <source>ネットワーク対局(&amp;N)</source>
        <translation>&amp;Network game</translation>
    </message>
    <message>
        <source>棋譜(&amp;K)</source>
        <translation>&amp;Record</translation>
    </message>
    <message>
        <source>局面編集(&amp;E)</source>
        <translation>&amp;Edit position</translation>
    </message>
    <message>
        <source>局面編集</source>
        <translation>Edit position</translation>
    </message>
    <message>
        <source>対局中は局面編集できません。</source>
        <translation>A position cannot be edited while a game or a match is on the board.</translation>
    </message>
</context>
<context>
    <name>kesuramo::NetworkGameWindow</name>
    <message>
        <source>ネットワーク対局</source>
        <translation>Network game</translation>
    </message>
    <message>
        <source>接続していません</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>floodgate では 対局名,トリップ（例 floodgate-300-10F,trip）</source>
        <translation>on floodgate the game name,trip (e.g. floodgate-300-10F,trip)</translation>
    </message>
    <message>
        <source>パスワードをキーリングに保存する</source>
        <translation>Keep the password in the keyring</translation>
    </message>
    <message>
        <source>エンジンの評価値と読み筋をコメントで送る</source>
        <translation>Send the engine&apos;s evaluation and line as comments</translation>
    </message>
    <message>
        <source>サーバー</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>ポート</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>パスワード</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>指す人</source>
        <translation>Our player</translation>
    </message>
    <message>
        <source>接続</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>ログアウト</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>承諾</source>
        <translation>Agree</translation>
    </message>
    <message>
        <source>拒否</source>
        <translation>Reject</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>人間（盤上で指す）</source>
        <translation>Human (at the board)</translation>
    </message>
    <message>
        <source>サーバーと名前を空白なしで入力してください</source>
        <translation>Enter the server and the name, without blanks</translation>
    </message>
    <message>
        <source>パスワードを入力してください</source>
        <translation>Enter the password</translation>
    </message>
    <message>
        <source>%1:%2 に接続しています…</source>
        <translation>Connecting to %1:%2…</translation>
    </message>
    <message>
        <source>ログインしています…</source>
        <translation>Logging in…</translation>
    </message>
    <message>
        <source>ログアウトしました</source>
        <translation>Logged out</translation>
    </message>
    <message>
        <source>ログインしました。対局の申し込みを待っています</source>
        <translation>Logged in. Waiting for a game to be proposed</translation>
    </message>
    <message>
        <source>ログインが拒否されました。名前とパスワードを確かめてください</source>
        <translation>The login was refused. Check the name and the password</translation>
    </message>
    <message>
        <source>対局の申し込みがあります。承諾しますか</source>
        <translation>A game is proposed. Agree to it?</translation>
    </message>
    <message>
        <source>対局を断りました</source>
        <translation>The game was rejected</translation>
    </message>
    <message>
        <source>盤で別の対局が進んでいるため、申し込みを断りました</source>
        <translation>Another game is being played on the board: the proposal was rejected</translation>
    </message>
    <message>
        <source>対局中: %1</source>
        <translation>Playing: %1</translation>
    </message>
    <message>
        <source>接続は切れています</source>
        <translation>The connection is closed</translation>
    </message>
    <message>
        <source>次の対局の申し込みを待っています</source>
        <translation>Waiting for the next game to be proposed</translation>
    </message>
    <message>
        <source>対局終了: %1
%2</source>
        <translation>Game over: %1
%2</translation>
    </message>
    <message>
        <source>読めない対局条件を断りました: %1</source>
        <translation>A game summary that cannot be read was rejected: %1</translation>
    </message>
    <message>
        <source>対局は成立しませんでした（%1 が断りました）。次の申し込みを待っています</source>
        <translation>No game (%1 rejected it). Waiting for the next proposal</translation>
    </message>
    <message>
        <source>ログアウトしています…</source>
        <translation>Logging out…</translation>
    </message>
</context>
<context>
    <name>kesuramo::PasswordKeeper</name>
    <message>
        <source>パスワードを保管するキーリングが使えません。パスワードは毎回入力してください。（%1）</source>
        <translation>No keyring can keep the password: enter it each time. (%1)</translation>
    </message>
</context>
<context>
    <name>kesuramo::PositionEditorWindow</name>
    <message>
        <source>玉</source>
        <translation>King</translation>
    </message>
    <message>
        <source>龍</source>
        <translation>Dragon</translation>
    </message>
    <message>
        <source>飛</source>
        <translation>Rook</translation>
    </message>
    <message>
        <source>馬</source>
        <translation>Horse</translation>
    </message>
    <message>
        <source>角</source>
        <translation>Bishop</translation>
    </message>
    <message>
        <source>金</source>
        <translation>Gold</translation>
    </message>
    <message>
        <source>成銀</source>
        <translation>Promoted silver</translation>
    </message>
    <message>
        <source>銀</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>成桂</source>
        <translation>Promoted knight</translation>
    </message>
    <message>
        <source>桂</source>
        <translation>Knight</translation>
    </message>
    <message>
        <source>成香</source>
        <translation>Promoted lance</translation>
    </message>
    <message>
        <source>香</source>
        <translation>Lance</translation>
    </message>
    <message>
        <source>と</source>
        <translation>Tokin</translation>
    </message>
    <message>
        <source>歩</source>
        <translation>Pawn</translation>
    </message>
    <message>
        <source>局面編集</source>
        <translation>Edit position</translation>
    </message>
    <message>
        <source>駒箱</source>
        <translation>Piece box</translation>
    </message>
    <message>
        <source>平手</source>
        <translation>Even start</translation>
    </message>
    <message>
        <source>全て駒箱へ</source>
        <translation>All to the box</translation>
    </message>
    <message>
        <source>手番</source>
        <translation>To move</translation>
    </message>
    <message>
        <source>先手</source>
        <translation>Sente</translation>
    </message>
    <message>
        <source>後手</source>
        <translation>Gote</translation>
    </message>
    <message>
        <source>SFEN をコピー</source>
        <translation>Copy SFEN</translation>
    </message>
    <message>
        <source>完了</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>持っている駒: %1%2</source>
        <translation>Held: %1%2</translation>
    </message>
    <message>
        <source>持っている駒: なし</source>
        <translation>Held: none</translation>
    </message>
</context>
<context>
    <name>kesuramo::RecordAnalysisWindow</name>
    <message>
        <source>棋譜解析</source>
        <translation>Game analysis</translation>
    </message>
    <message>
        <source> ミリ秒</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>時間で</source>
        <translation>by time</translation>
    </message>
    <message>
        <source>深さ</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>1手の時間</source>
        <translation>Time a move</translation>
    </message>
    <message>
        <source>損失（評価値）</source>
        <translation>Loss (evaluation)</translation>
    </message>
    <message>
        <source>解析開始</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>対局設定で解析するエンジンを選んでください</source>
        <translation>Choose the engine to analyse with in the game settings</translation>
    </message>
    <message>
        <source>損失は 疑問手 ≦ 悪手 ≦ 大悪手 の順にしてください</source>
        <translation>The losses must go dubious ≤ bad ≤ blunder</translation>
    </message>
    <message>
        <source>終わった対局か読み込んだ棋譜を解析できます</source>
        <translation>A finished game or a loaded record can be analysed</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>残り約 %1 秒</source>
        <translation>about %1 s left</translation>
    </message>
    <message>
        <source>%1 / %2 局面</source>
        <translation>%1 / %2 positions</translation>
    </message>
    <message>
        <source>%1 %2手: 疑問手 %3  悪手 %4  大悪手 %5  平均損失 %6</source>
        <translation>%1 %2 moves: dubious %3  bad %4  blunders %5  average loss %6</translation>
    </message>
    <message>
        <source>▲先手</source>
        <translation>▲Sente</translation>
    </message>
    <message>
        <source>△後手</source>
        <translation>△Gote</translation>
    </message>
    <message>
        <source>解析が終わりました</source>
        <translation>The analysis is done</translation>
    </message>
    <message>
        <source>解析した %1 手は棋譜に残っています</source>
        <translation>The %1 moves analysed stay in the record</translation>
    </message>
    <message>
        <source>中止しました。解析した %1 手は棋譜に残っています</source>
        <translation>Cancelled. The %1 moves analysed stay in the record</translation>
    </message>
</context>
<context>
    <name>kesuramo::RecordWindow</name>
    <message>
        <source>手数</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>指し手</source>
        <translation>Move played</translation>
    </message>
    <message>
        <source>消費時間</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>棋譜</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>変化</source>
        <translation>Variations</translation>
    </message>
    <message>
        <source>本譜にする</source>
        <translation>Make main line</translation>
    </message>
    <message>
        <source>表示中の手順を本譜（棋譜の最初の手順）にします</source>
        <translation>Makes the line shown the main line (the record&apos;s first line)</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>表示中の手とそれ以降の手を削除します</source>
        <translation>Deletes the move shown and every move after it</translation>
    </message>
    <message>
        <source>コメント</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>開始局面</source>
        <translation>Start position</translation>
    </message>
    <message>
        <source>変化（%1手目）</source>
        <translation>Variations (move %1)</translation>
    </message>
    <message>
        <source>%1手目 %2 とそれ以降の手を削除しますか？</source>
        <translation>Delete move %1 %2 and every move after it?</translation>
    </message>
</context>
<context>
    <name>kesuramo::SceneView</name>
    <message>
        <source>OpenGL の描画面を作れません</source>
        <translation>Cannot create the OpenGL drawing surface</translation>
    </message>
    <message>
        <source>OpenGL のフレームバッファを作れません</source>
        <translation>Cannot create the OpenGL framebuffer</translation>
    </message>
</context>
<context>
    <name>kesuramo::SeriesWindow</name>
    <message>
        <source>連続対局</source>
        <translation>Engine match</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>エンジン</source>
        <translation>Engines</translation>
    </message>
    <message>
        <source>エンジン1</source>
        <translation>Engine 1</translation>
    </message>
    <message>
        <source>エンジン2</source>
        <translation>Engine 2</translation>
    </message>
    <message>
        <source>棋力とエンジン設定は対局設定のものを使います。エンジン1は奇数局で先手です。</source>
        <translation>Strength and engine settings are those of the game settings. Engine 1 has sente in the odd games.</translation>
    </message>
    <message>
        <source>対局</source>
        <translation>Games</translation>
    </message>
    <message>
        <source>対局数</source>
        <translation>Games</translation>
    </message>
    <message>
        <source>同時に</source>
        <translation>at once</translation>
    </message>
    <message>
        <source>局</source>
        <translation>games</translation>
    </message>
    <message>
        <source>秒読み</source>
        <translation>Byoyomi</translation>
    </message>
    <message>
        <source>持ち時間と加算</source>
        <translation>Main time and increment</translation>
    </message>
    <message>
        <source>ノード数</source>
        <translation>Nodes</translation>
    </message>
    <message>
        <source>深さ</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>持ち時間</source>
        <translation>Main time</translation>
    </message>
    <message>
        <source>加算</source>
        <translation>Increment</translation>
    </message>
    <message>
        <source>平手</source>
        <translation>Even game</translation>
    </message>
    <message>
        <source>手合割</source>
        <translation>Handicap</translation>
    </message>
    <message>
        <source>局面ファイル</source>
        <translation>Position file</translation>
    </message>
    <message>
        <source>開始局面</source>
        <translation>Start positions</translation>
    </message>
    <message>
        <source>参照...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>シード</source>
        <translation>Seed</translation>
    </message>
    <message>
        <source>局面ファイルは一行に一局面（SFEN）。シードを選ぶと並べ替えます。各局面を先後入れ替えて二局指します。</source>
        <translation>A position file holds one position (SFEN) a line. With a seed they are shuffled. Each position is played twice with the colours swapped.</translation>
    </message>
    <message>
        <source>最大手数</source>
        <translation>Move limit</translation>
    </message>
    <message>
        <source>投了判定</source>
        <translation>Adjudicate resignation</translation>
    </message>
    <message>
        <source>評価値</source>
        <translation>Evaluation</translation>
    </message>
    <message>
        <source>以上の差が</source>
        <translation>or more behind for</translation>
    </message>
    <message>
        <source>手続いたら負け</source>
        <translation>moves loses</translation>
    </message>
    <message>
        <source>棋譜フォルダに日付の付いたフォルダを作ります</source>
        <translation>A new dated folder in the records folder</translation>
    </message>
    <message>
        <source>保存先</source>
        <translation>Save in</translation>
    </message>
    <message>
        <source>結果（エンジン1から見て）</source>
        <translation>Results (for engine 1)</translation>
    </message>
    <message>
        <source>勝</source>
        <translation>Won</translation>
    </message>
    <message>
        <source>分</source>
        <translation>Drawn</translation>
    </message>
    <message>
        <source>負</source>
        <translation>Lost</translation>
    </message>
    <message>
        <source>先手番</source>
        <translation>As sente</translation>
    </message>
    <message>
        <source>後手番</source>
        <translation>As gote</translation>
    </message>
    <message>
        <source>合計</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Elo 差</source>
        <translation>Elo difference</translation>
    </message>
    <message>
        <source>状況</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>棋力: %1、設定したオプション: %2</source>
        <translation>Strength: %1, options set: %2</translation>
    </message>
    <message>
        <source>開始局面のファイル</source>
        <translation>File of start positions</translation>
    </message>
    <message>
        <source>対局中: %1</source>
        <translation>Playing: %1</translation>
    </message>
    <message>
        <source>%1 / %2 局</source>
        <translation>%1 / %2 games</translation>
    </message>
    <message>
        <source>%1 ± %2（95 %: %3 〜 %4）</source>
        <translation>%1 ± %2 (95 %: %3 to %4)</translation>
    </message>
    <message>
        <source>H0 採択</source>
        <translation>H0 accepted</translation>
    </message>
    <message>
        <source>H1 採択</source>
        <translation>H1 accepted</translation>
    </message>
    <message>
        <source>続行</source>
        <translation>continue</translation>
    </message>
    <message>
        <source>LLR %1 [%2, %3] %4</source>
        <translation>LLR %1 [%2, %3] %4</translation>
    </message>
    <message>
        <source>全局終わりました</source>
        <translation>All games played</translation>
    </message>
    <message>
        <source>SPRT が判定しました</source>
        <translation>The SPRT has decided</translation>
    </message>
    <message>
        <source>停止しました</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>時間</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>エンジン2は別の時間</source>
        <translation>Own time for engine 2</translation>
    </message>
    <message>
        <source>エンジン2だけ別の時間で指します（時間差の対局）。</source>
        <translation>Engine 2 plays with a time control of its own (time odds).</translation>
    </message>
</context>
<context>
    <name>kesuramo::ThinkingWindow</name>
    <message>
        <source>思考</source>
        <translation>Thinking</translation>
    </message>
    <message>
        <source>評価値（先手）</source>
        <translation>Evaluation (Sente)</translation>
    </message>
    <message>
        <source>探索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>読み筋</source>
        <translation>Best line</translation>
    </message>
    <message>
        <source>評価値</source>
        <translation>Evaluation</translation>
    </message>
    <message>
        <source>表示中の局面</source>
        <translation>Position shown</translation>
    </message>
    <message>
        <source>手数</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>ヒント</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>自分の手番で、エンジンの指し手を盤上に示します（H キー）</source>
        <translation>On your turn, shows the engine&apos;s move on the board (H key)</translation>
    </message>
    <message>
        <source>深さ %1&#x3000;ノード数 %2&#x3000;NPS %3</source>
        <translation>Depth %1   Nodes %2   NPS %3</translation>
    </message>
</context>
</TS>
