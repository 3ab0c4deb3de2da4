<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>BeamQuality</name>
    <message>
        <source>平均エネルギー %1 keV&#x3000;第1半価層 %2 mmAl&#x3000;第2半価層 %3 mmAl&#x3000;均等度 %4</source>
        <translation>Mean energy %1 keV   1st HVL %2 mmAl   2nd HVL %3 mmAl   Homogeneity coefficient %4</translation>
    </message>
    <message>
        <source>管電圧 %1 kV、ターゲット角度 %2°、固有ろ過 %3 mmAl、付加フィルタ Al %4 mm・Cu %5 mm</source>
        <translation>Tube voltage %1 kV, target angle %2°, inherent filtration %3 mmAl, added filters Al %4 mm and Cu %5 mm</translation>
    </message>
    <message>
        <source>線質の詳細</source>
        <translation>Beam quality</translation>
    </message>
    <message>
        <source>照射条件: </source>
        <translation>Exposure conditions: </translation>
    </message>
    <message>
        <source>平均エネルギー（光子フルエンス）</source>
        <translation>Mean energy (photon fluence)</translation>
    </message>
    <message>
        <source>第1半価層</source>
        <translation>First half-value layer</translation>
    </message>
    <message>
        <source>第2半価層</source>
        <translation>Second half-value layer</translation>
    </message>
    <message>
        <source>均等度（第1半価層／第2半価層）</source>
        <translation>Homogeneity coefficient (1st HVL / 2nd HVL)</translation>
    </message>
    <message>
        <source>第1半価層（銅）</source>
        <translation>First half-value layer (copper)</translation>
    </message>
    <message>
        <source>実効エネルギー</source>
        <translation>Effective energy</translation>
    </message>
    <message>
        <source>フルエンスあたりの空気カーマ</source>
        <translation>Air kerma per fluence</translation>
    </message>
    <message>
        <source>細いビーム、空気カーマで求めた値です。</source>
        <translation>Values for a narrow beam, in terms of air kerma.</translation>
    </message>
</context>
<context>
    <name>EngineLaunch</name>
    <message>
        <source>シミュレーションプログラム %1 が見つかりません（%2 にも %3 にもありません）</source>
        <translation>The simulation program %1 was not found (neither in %2 nor in %3)</translation>
    </message>
    <message>
        <source>シミュレーションプログラム %1 に実行権限がありません</source>
        <translation>The simulation program %1 is not executable</translation>
    </message>
    <message>
        <source>端末 %1（環境変数 TERMINAL）が見つかりません</source>
        <translation>The terminal %1 (environment variable TERMINAL) was not found</translation>
    </message>
    <message>
        <source>端末プログラムが見つかりません（x-terminal-emulator も xterm もありません）。xterm をインストールして下さい</source>
        <translation>No terminal program was found (neither x-terminal-emulator nor xterm). Please install xterm</translation>
    </message>
    <message>
        <source>端末 %1 を起動できません</source>
        <translation>Cannot start the terminal %1</translation>
    </message>
    <message>
        <source>Lumicore-1 は終了コード %1 で停止しました。Enter で閉じます。</source>
        <translation>Lumicore-1 stopped with exit status %1. Press Enter to close.</translation>
    </message>
</context>
<context>
    <name>EngineModeSetting</name>
    <message>
        <source>標準（1 スレッド・固定乱数列）</source>
        <translation>Standard (1 thread, fixed random sequence)</translation>
    </message>
    <message>
        <source>全コアで計算（再現可能な並列乱数）</source>
        <translation>All cores (reproducible parallel random numbers)</translation>
    </message>
    <message>
        <source>強制検出（高速・低ノイズ）</source>
        <translation>Forced detection (fast, low noise)</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source> 入射光子数を選択もしくは直接入力して下さい </source>
        <translation> Choose or type the number of incident photons </translation>
    </message>
    <message>
        <source> X線スペクトルが計算されていません </source>
        <translation> The X-ray spectrum has not been computed </translation>
    </message>
    <message>
        <source>Result.dat は最後のシミュレーションスタートより前の計算結果です。読み込みますか？</source>
        <translation>Result.dat is older than the last simulation start. Load it anyway?</translation>
    </message>
    <message>
        <source>モンテカルロシミュレーション</source>
        <translation>Monte Carlo simulation</translation>
    </message>
    <message>
        <source>30cm × 30cm × 20cm の水ファントムにFSD=80cm, 照射野 20cm ×20cm でＸ線束が入射した時、反対側に射出する一次線・散乱線（光子数×光子ネルギー）の２次元分布 （被写体コントラスト）を計算し、画像表示します。</source>
        <translation>A 20 cm × 20 cm X-ray beam (FSD = 80 cm) enters a 30 × 30 × 20 cm water phantom. The program computes and shows the 2-D distribution (subject contrast) of the primary and scattered radiation (photons × energy) leaving the far side.</translation>
    </message>
    <message>
        <source>入射Ｘ線スペクトルの計算</source>
        <translation>Compute incident spectrum</translation>
    </message>
    <message>
        <source>入射光子数（ヒストリ）＝</source>
        <translation>Photons (histories) =</translation>
    </message>
    <message>
        <source>上記条件で OK</source>
        <translation>OK with these settings</translation>
    </message>
    <message>
        <source>シミュレーションスタート</source>
        <translation>Start the simulation</translation>
    </message>
    <message>
        <source>計算結果読み込み</source>
        <translation>Load the results</translation>
    </message>
    <message>
        <source>一次線のみ</source>
        <translation>Primary only</translation>
    </message>
    <message>
        <source>散乱線のみ</source>
        <translation>Scatter only</translation>
    </message>
    <message>
        <source>全光子線</source>
        <translation>All photons</translation>
    </message>
    <message>
        <source>画像表示</source>
        <translation>Show image</translation>
    </message>
    <message>
        <source>終 了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>モンテカルロソースコード</source>
        <translation>Monte Carlo source code</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>&#x3000;プログラムソースコード</source>
        <translation> Program source code</translation>
    </message>
    <message>
        <source>本ソフトで使っているモンテカルロシミュレーションのソースコード</source>
        <translation>Source code of the Monte Carlo simulation used by this program</translation>
    </message>
    <message>
        <source>（テキストエディタでも直接読むことができます）</source>
        <translation>(it can also be read directly in a text editor)</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Form5</name>
    <message>
        <source>Ｘ線スペクトルを近似計算する</source>
        <translation>Approximate X-ray spectrum</translation>
    </message>
    <message>
        <source>照射条件を設定して下さい</source>
        <translation>Set the exposure conditions</translation>
    </message>
    <message>
        <source>Ｘ線管電圧</source>
        <translation>Tube voltage</translation>
    </message>
    <message>
        <source>(30～150)</source>
        <translation>(30 to 150)</translation>
    </message>
    <message>
        <source>高電圧整流方式：定電圧</source>
        <translation>Generator: constant potential</translation>
    </message>
    <message>
        <source>ターゲット角度</source>
        <translation>Target angle</translation>
    </message>
    <message>
        <source>固有ろ過（Al当量）</source>
        <translation>Inherent filtration</translation>
    </message>
    <message>
        <source>(最小1mm)</source>
        <translation>(min. 1 mm)</translation>
    </message>
    <message>
        <source>アルミ付加フィルタ</source>
        <translation>Added Al filter</translation>
    </message>
    <message>
        <source>銅付加フィルタ</source>
        <translation>Added Cu filter</translation>
    </message>
    <message>
        <source>スペクトル計算</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>やり直し</source>
        <translation>Start over</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>スペクトルを書き出す (CSV)...</source>
        <translation>Export the spectrum (CSV)...</translation>
    </message>
    <message>
        <source>グラフを保存 (PNG)...</source>
        <translation>Save the graph (PNG)...</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>線質の詳細...</source>
        <translation>Beam quality...</translation>
    </message>
    <message>
        <source>線質を計算できません: </source>
        <translation>Cannot compute the beam quality: </translation>
    </message>
    <message>
        <source>スペクトルを書き出す</source>
        <translation>Export the spectrum</translation>
    </message>
    <message>
        <source>ファイル %1 を書き込めません
%2</source>
        <translation>Cannot write the file %1
%2</translation>
    </message>
    <message>
        <source>グラフを保存</source>
        <translation>Save the graph</translation>
    </message>
    <message>
        <source>スペクトルファイル %1 を書き込めません
%2</source>
        <translation>Cannot write the spectrum file %1
%2</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>作業ディレクトリを準備できません: %1</source>
        <translation>Cannot prepare the working directory: %1</translation>
    </message>
</context>
<context>
    <name>MainMenus</name>
    <message>
        <source>&lt;b&gt;五つの手順&lt;/b&gt;&lt;ol&gt;&lt;li&gt;① 入射Ｘ線スペクトルを計算して OK します。&lt;/li&gt;&lt;li&gt;入射光子数を選び、② で確定します。&lt;/li&gt;&lt;li&gt;③ でシミュレーションを始めます（端末に進行が表示されます）。&lt;/li&gt;&lt;li&gt;終了したら ④ で計算結果を読み込みます。&lt;/li&gt;&lt;li&gt;⑤ で表示する画像を選び、画像表示を押します。&lt;/li&gt;&lt;/ol&gt;&lt;b&gt;解析&lt;/b&gt;: 画像の上にマウスを置くと、位置・セル・その値と周囲 3 × 3 セルの散乱線／一次線 比 (SPR) が下のステータスバーに出ます。「解析」→「プロファイル...」で水平・垂直プロファイルと ROI の統計を見られます（点は画像をクリックして選びます）。「散乱線／一次線 比の画像」は SPR をカラーで表示します。&lt;br&gt;&lt;b&gt;保存&lt;/b&gt;: 「ファイル」から表示中の画像を PNG で、三つの画像データを CSV で保存できます。&lt;br&gt;&lt;b&gt;設定&lt;/b&gt;: 「全コアで計算」を選ぶと、全コアを使う再現可能な並列乱数で計算します。「強制検出」は一次線画像を乱数なしで計算し、散乱線画像を強制検出で求めます。&lt;br&gt;コマンドラインでは lumiresult で同じ数値を得られます（lumiresult --help）。</source>
        <translation>&lt;b&gt;Five steps&lt;/b&gt;&lt;ol&gt;&lt;li&gt;① Compute the incident X-ray spectrum and press OK.&lt;/li&gt;&lt;li&gt;Choose the number of incident photons and confirm it with ②.&lt;/li&gt;&lt;li&gt;③ starts the simulation (a terminal shows its progress).&lt;/li&gt;&lt;li&gt;When it has finished, ④ loads the results.&lt;/li&gt;&lt;li&gt;⑤ choose the image to display and press Show image.&lt;/li&gt;&lt;/ol&gt;&lt;b&gt;Analysis&lt;/b&gt;: with the mouse over the image, the status bar below shows the position, the cell, its values and the scatter-to-primary ratio (SPR) of the surrounding 3 × 3 cells. Analysis → Profiles... shows horizontal and vertical profiles and ROI statistics (click the image to choose the point). Scatter-to-primary ratio map shows the SPR in colour.&lt;br&gt;&lt;b&gt;Saving&lt;/b&gt;: the File menu saves the displayed image as PNG and the three images&apos; data as CSV.&lt;br&gt;&lt;b&gt;Settings&lt;/b&gt;: All cores computes with reproducible parallel random numbers on every core. Forced detection computes the primary image without random numbers and the scatter image by forced detection.&lt;br&gt;On the command line, lumiresult gives the same numbers (lumiresult --help).</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>画像を保存...</source>
        <translation>Save image...</translation>
    </message>
    <message>
        <source>画像データを書き出す...</source>
        <translation>Export image data...</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>解析</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>プロファイル...</source>
        <translation>Profiles...</translation>
    </message>
    <message>
        <source>散乱線／一次線 比の画像</source>
        <translation>Scatter-to-primary ratio map</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>使い方</source>
        <translation>How to use</translation>
    </message>
    <message>
        <source>Lumora について</source>
        <translation>About Lumora</translation>
    </message>
    <message>
        <source>画像を保存</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>保存できませんでした
</source>
        <translation>Could not save
</translation>
    </message>
    <message>
        <source>画像データを書き出すフォルダ</source>
        <translation>Folder for the image data</translation>
    </message>
    <message>
        <source>書き出せませんでした
</source>
        <translation>Could not export
</translation>
    </message>
    <message>
        <source>&lt;b&gt;Lumora %1&lt;/b&gt;&lt;br&gt;診断Ｘ線撮影の物理を学ぶためのモンテカルロ教材です。&lt;br&gt;&lt;br&gt;データ: 物質の減弱係数・散乱関数の表 (Mus2018.dat, Water.mix, Water.xfs) はxraylib から生成したものです。Ｘ線スペクトルは Tucker らの半経験式によります。&lt;br&gt;&lt;br&gt;ライセンス: 配布物に含まれる LICENSE ファイルを参照してください。</source>
        <translation>&lt;b&gt;Lumora %1&lt;/b&gt;&lt;br&gt;A Monte Carlo teaching tool for the physics of diagnostic X-ray imaging.&lt;br&gt;&lt;br&gt;Data: the tables of attenuation coefficients and scattering functions (Mus2018.dat, Water.mix, Water.xfs) were generated with xraylib. The X-ray spectrum follows the semi-empirical model of Tucker et al.&lt;br&gt;&lt;br&gt;Licence: see the LICENSE file in the distribution.</translation>
    </message>
    <message>
        <source>保存できませんでした
%1 は読み込んだ計算結果のファイルです</source>
        <translation>Could not save
%1 is the file of the loaded results</translation>
    </message>
</context>
<context>
    <name>Module1</name>
    <message>
        <source>減弱係数ファイル %1 を読み込めません
%2</source>
        <translation>Cannot read the attenuation coefficient file %1
%2</translation>
    </message>
</context>
<context>
    <name>ProfileWindow</name>
    <message>
        <source>一次線</source>
        <translation>Primary</translation>
    </message>
    <message>
        <source>散乱線</source>
        <translation>Scatter</translation>
    </message>
    <message>
        <source>全光子線</source>
        <translation>All photons</translation>
    </message>
    <message>
        <source>keV / セル</source>
        <translation>keV / cell</translation>
    </message>
    <message>
        <source>プロファイル</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>%1 セル</source>
        <translation>%1 cells</translation>
    </message>
    <message>
        <source>%1 cm 角</source>
        <translation>%1 cm square</translation>
    </message>
    <message>
        <source>グラフを PNG で保存...</source>
        <translation>Save the graphs as PNG...</translation>
    </message>
    <message>
        <source>プロファイルを CSV で保存...</source>
        <translation>Save the profiles as CSV...</translation>
    </message>
    <message>
        <source>水平プロファイル</source>
        <translation>Horizontal profile</translation>
    </message>
    <message>
        <source>垂直プロファイル</source>
        <translation>Vertical profile</translation>
    </message>
    <message>
        <source>値</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>一次線 平均 (keV)</source>
        <translation>Primary mean (keV)</translation>
    </message>
    <message>
        <source>一次線 SD (keV)</source>
        <translation>Primary SD (keV)</translation>
    </message>
    <message>
        <source>散乱線 平均 (keV)</source>
        <translation>Scatter mean (keV)</translation>
    </message>
    <message>
        <source>散乱線 SD (keV)</source>
        <translation>Scatter SD (keV)</translation>
    </message>
    <message>
        <source>全光子線 平均 (keV)</source>
        <translation>All photons mean (keV)</translation>
    </message>
    <message>
        <source>全光子線 SD (keV)</source>
        <translation>All photons SD (keV)</translation>
    </message>
    <message>
        <source>散乱線／一次線 比 (SPR)</source>
        <translation>Scatter-to-primary ratio (SPR)</translation>
    </message>
    <message>
        <source>散乱線含有率</source>
        <translation>Scatter fraction</translation>
    </message>
    <message>
        <source>セル数</source>
        <translation>Cells</translation>
    </message>
    <message>
        <source>平均幅:</source>
        <translation>Averaging width:</translation>
    </message>
    <message>
        <source>点の周りの正方形 ROI</source>
        <translation>Square ROI around the point</translation>
    </message>
    <message>
        <source>点 (%1, %2) cm — 画像をクリックして点を選択</source>
        <translation>Point (%1, %2) cm — click the image to choose the point</translation>
    </message>
    <message>
        <source>水平プロファイル（行 j = %1、幅 %2 セル）</source>
        <translation>Horizontal profile (row j = %1, width %2 cells)</translation>
    </message>
    <message>
        <source>垂直プロファイル（列 i = %1、幅 %2 セル）</source>
        <translation>Vertical profile (column i = %1, width %2 cells)</translation>
    </message>
    <message>
        <source>中央 20 × 20 cm: SPR %1、散乱線含有率 %2</source>
        <translation>Central 20 × 20 cm: SPR %1, scatter fraction %2</translation>
    </message>
    <message>
        <source>グラフを PNG で保存</source>
        <translation>Save the graphs as PNG</translation>
    </message>
    <message>
        <source>プロファイルを CSV で保存</source>
        <translation>Save the profiles as CSV</translation>
    </message>
    <message>
        <source>保存できませんでした
</source>
        <translation>Could not save
</translation>
    </message>
    <message>
        <source>保存しました: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>&#x3000;帯は ±1σ</source>
        <translation>; bands ±1σ</translation>
    </message>
    <message>
        <source>&#x3000;帯は ±1σ（概算）</source>
        <translation>; bands ±1σ (approx.)</translation>
    </message>
</context>
<context>
    <name>ResultFile</name>
    <message>
        <source>%1 が見つかりません。シミュレーションが終わってから読み込んで下さい。</source>
        <translation>%1 was not found. Load it after the simulation has finished.</translation>
    </message>
    <message>
        <source>%1 を開けません。</source>
        <translation>Cannot open %1.</translation>
    </message>
    <message>
        <source>%1 のデータが足りません（%2 個必要なところ %3 個しかありません）。</source>
        <translation>%1 holds too few numbers (%2 needed, only %3 found).</translation>
    </message>
    <message>
        <source>%1 の %2 番目の項目「%3」は数値として読めません。</source>
        <translation>Item %2 of %1, &quot;%3&quot;, is not a number.</translation>
    </message>
    <message>
        <source>%1 を読み込めません。</source>
        <translation>Cannot read %1.</translation>
    </message>
</context>
<context>
    <name>RunRecord</name>
    <message>
        <source>Result.json を読めません（記録が壊れています）</source>
        <translation>Cannot read Result.json (the record is damaged)</translation>
    </message>
    <message>
        <source>標準</source>
        <translation>standard</translation>
    </message>
    <message>
        <source>並列</source>
        <translation>parallel</translation>
    </message>
    <message>
        <source>強制検出</source>
        <translation>forced detection</translation>
    </message>
    <message>
        <source>モード</source>
        <translation>mode</translation>
    </message>
    <message>
        <source>スレッド</source>
        <translation>threads</translation>
    </message>
    <message>
        <source>プロセス</source>
        <translation>processes</translation>
    </message>
    <message>
        <source>シード</source>
        <translation>seed</translation>
    </message>
    <message>
        <source>（指定 %1、ビンごとの端数切り捨てによる差）</source>
        <translation> (%1 asked for; the difference comes from rounding down in each energy bin)</translation>
    </message>
    <message>
        <source>ヒストリ</source>
        <translation>histories</translation>
    </message>
    <message>
        <source>スペクトル</source>
        <translation>spectrum</translation>
    </message>
    <message>
        <source>版</source>
        <translation>version</translation>
    </message>
    <message>
        <source>Result.json に実行条件がありません</source>
        <translation>Result.json holds no run settings</translation>
    </message>
    <message>
        <source>実行条件: </source>
        <translation>Run settings: </translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>Result.json なし（実行条件の記録なし）</source>
        <translation>No Result.json (no record of the run settings)</translation>
    </message>
    <message>
        <source>Result.json に Result.dat の SHA-256 がありません（古い記録のため無視しました）</source>
        <translation>Result.json holds no SHA-256 of Result.dat (an old record, ignored)</translation>
    </message>
    <message>
        <source>Result.json は別の Result.dat の記録です（無視しました）</source>
        <translation>Result.json records another Result.dat (ignored)</translation>
    </message>
    <message>
        <source>ファントム %1</source>
        <translation>phantom %1</translation>
    </message>
    <message>
        <source>ファントム %1 × %2 cm</source>
        <translation>phantom %1 × %2 cm</translation>
    </message>
    <message>
        <source>厚さ %1 cm</source>
        <translation>thickness %1 cm</translation>
    </message>
    <message>
        <source>挿入物 %1</source>
        <translation>inserts %1</translation>
    </message>
    <message>
        <source>FSD %1 cm</source>
        <translation>focus to surface %1 cm</translation>
    </message>
    <message>
        <source>照射野 %1 × %2 cm</source>
        <translation>field %1 × %2 cm</translation>
    </message>
    <message>
        <source>空気ギャップ %1 cm</source>
        <translation>air gap %1 cm</translation>
    </message>
    <message>
        <source>グリッド %1:1</source>
        <translation>grid %1:1</translation>
    </message>
    <message>
        <source>検出器 光子フルエンス</source>
        <translation>detector photon fluence</translation>
    </message>
    <message>
        <source>検出器 %1 %2 mm</source>
        <translation>detector %1 %2 mm</translation>
    </message>
    <message>
        <source>セットアップ</source>
        <translation>set-up</translation>
    </message>
</context>
<context>
    <name>SourceListing</name>
    <message>
        <source>%1 が見つかりません。</source>
        <translation>%1 was not found.</translation>
    </message>
    <message>
        <source>%1 を開けません。</source>
        <translation>Cannot open %1.</translation>
    </message>
    <message>
        <source>%1 を読めません。</source>
        <translation>Cannot read %1.</translation>
    </message>
    <message>
        <source>%1 を読めません（cp932 の文字コード変換がありません）。</source>
        <translation>Cannot read %1 (no cp932 text decoder is available).</translation>
    </message>
</context>
<context>
    <name>SpectrumInputs</name>
    <message>
        <source>&#x3000;管電圧を再入力&#x3000;</source>
        <translation> Enter the tube voltage again </translation>
    </message>
    <message>
        <source>&#x3000;ターゲット角度を再入力&#x3000;</source>
        <translation> Enter the target angle again </translation>
    </message>
    <message>
        <source>&#x3000;固有ろ過を再入力&#x3000;</source>
        <translation> Enter the inherent filtration again </translation>
    </message>
    <message>
        <source>最小固有濾過は Al 1.0 mm です</source>
        <translation>The minimum inherent filtration is 1.0 mm Al</translation>
    </message>
    <message>
        <source>付加フィルタの厚さは 0 mm 以上にして下さい</source>
        <translation>Added filter thicknesses must be 0 mm or more</translation>
    </message>
    <message>
        <source>ターゲット角度は 90 度未満にして下さい</source>
        <translation>The target angle must be less than 90 degrees</translation>
    </message>
    <message>
        <source>フィルタが厚すぎてＸ線が透過しません</source>
        <translation>The filters are too thick: no X-rays get through</translation>
    </message>
    <message>
        <source>この照射条件ではスペクトルを計算できません</source>
        <translation>The spectrum cannot be computed for these exposure conditions</translation>
    </message>
</context>
<context>
    <name>StatusReadout</name>
    <message>
        <source>計算結果は未読み込み</source>
        <translation>No results loaded</translation>
    </message>
    <message>
        <source>白 0</source>
        <translation>White 0</translation>
    </message>
    <message>
        <source>読み込み: %1（%2 作成）&#x3000;%3</source>
        <translation>Loaded: %1 (made %2)   %3</translation>
    </message>
    <message>
        <source>黒 %1 keV/セル&#x3000;1 cm = %2 ピクセル</source>
        <translation>Black %1 keV/cell   1 cm = %2 pixels</translation>
    </message>
    <message>
        <source>SPR（周囲 3 × 3 セル）&#x3000;1 cm = %1 ピクセル</source>
        <translation>SPR (surrounding 3 × 3 cells)   1 cm = %1 pixels</translation>
    </message>
    <message>
        <source>x %1 cm, y %2 cm&#x3000;セル (%3, %4)&#x3000;一次線 %5&#x3000;散乱線 %6&#x3000;全光子線 %7 keV&#x3000;SPR(3×3) %8</source>
        <translation>x %1 cm, y %2 cm   cell (%3, %4)   primary %5   scatter %6   all photons %7 keV   SPR(3×3) %8</translation>
    </message>
</context>
<context>
    <name>UncertainText</name>
    <message>
        <source>%1（概算）</source>
        <translation>%1 (approx.)</translation>
    </message>
    <message>
        <source>概算</source>
        <translation>approx.</translation>
    </message>
</context>
</TS>
