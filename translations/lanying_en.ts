<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
  <context>
    <name>ConvertJob</name>
    <message>
      <source>没有可用的转换命令</source>
      <translation>No conversion command fits</translation>
    </message>
    <message>
      <source>无法读取源文件</source>
      <translation>Cannot read the source</translation>
    </message>
    <message>
      <source>无法在 </source>
      <translation>Cannot write a file in </translation>
    </message>
    <message>
      <source> 中写入文件</source>
      <translation>.</translation>
    </message>
    <message>
      <source>无法把结果改名为 </source>
      <translation>Cannot rename the result to </translation>
    </message>
    <message>
      <source>flv 只能保存一条音轨：已保留第一条，其余 %1 条没有保留</source>
      <translation>flv holds one sound track: the first was kept, the other %1 were not</translation>
    </message>
    <message>
      <source>；</source>
      <translation>; </translation>
    </message>
    <message>
      <source>无法删除源文件 </source>
      <translation>Cannot delete the source </translation>
    </message>
    <message>
      <source>目标大小 %1 MB 装不下 %2 秒的声音（至少要 32 kbit/s）</source>
      <translation>A target size of %1 MB cannot hold %2 s of sound (32 kbit/s at least)</translation>
    </message>
    <message>
      <source>新文件超过目标大小 %1 MB</source>
      <translation>The new file is larger than the target size of %1 MB</translation>
    </message>
  </context>
  <context>
    <name>ConvertPage</name>
    <message>
      <source>第一步：添加原视频</source>
      <translation>Step 1: add the source videos</translation>
    </message>
    <message>
      <source>监视文件夹</source>
      <translation>Watch a folder</translation>
    </message>
    <message>
      <source>第二步：选择目标媒体格式</source>
      <translation>Step 2: choose the target format</translation>
    </message>
    <message>
      <source>第三步：设置新媒体的保存位置</source>
      <translation>Step 3: where the new files go</translation>
    </message>
    <message>
      <source>保存在原视频相同位置</source>
      <translation>Beside the source videos</translation>
    </message>
    <message>
      <source>指定位置</source>
      <translation>In this folder</translation>
    </message>
    <message>
      <source>浏览</source>
      <translation>Browse</translation>
    </message>
    <message>
      <source>打开文件夹</source>
      <translation>Open folder</translation>
    </message>
    <message>
      <source>转换成功后，删除原视频文件（删除后的文件不能恢复）</source>
      <translation>Delete each source after it is converted (deleted files cannot be recovered)</translation>
    </message>
    <message>
      <source>开始转换</source>
      <translation>Start converting</translation>
    </message>
    <message>
      <source>转换时按“剪辑视频”页的“输出设置”编码；选“自动”时按原来的方式转换。</source>
      <translation>Conversions encode as the &quot;Output settings&quot; of the Edit tab say; with &quot;Auto&quot; they convert as they always have.</translation>
    </message>
    <message>
      <source>输出设置：</source>
      <translation>Output: </translation>
    </message>
    <message>
      <source>MP4视频</source>
      <translation>MP4 video</translation>
    </message>
    <message>
      <source>FLV视频</source>
      <translation>FLV video</translation>
    </message>
    <message>
      <source>MOV视频</source>
      <translation>MOV video</translation>
    </message>
    <message>
      <source>MKV视频</source>
      <translation>MKV video</translation>
    </message>
    <message>
      <source>TS视频</source>
      <translation>TS video</translation>
    </message>
    <message>
      <source>WMV视频</source>
      <translation>WMV video</translation>
    </message>
    <message>
      <source>MP3音频</source>
      <translation>MP3 audio</translation>
    </message>
  </context>
  <context>
    <name>ConvertTab</name>
    <message>
      <source>开始转换</source>
      <translation>Start converting</translation>
    </message>
    <message>
      <source>停止转换</source>
      <translation>Stop converting</translation>
    </message>
    <message>
      <source>新媒体保存位置</source>
      <translation>Where the new files go</translation>
    </message>
    <message>
      <source>友情提示：</source>
      <translation>Please note:</translation>
    </message>
    <message>
      <source>（在“剪辑视频”页的输出设置中）</source>
      <translation> (in the output settings of the Edit tab)</translation>
    </message>
  </context>
  <context>
    <name>CustomCommandWindow</name>
    <message>
      <source>自定义ffmpeg命令</source>
      <translation>Your own ffmpeg lines</translation>
    </message>
    <message>
      <source>一行一个命令：（按从上往下顺序执行）</source>
      <translation>One command per line (run from top to bottom):</translation>
    </message>
    <message>
      <source>示例一</source>
      <translation>Example 1</translation>
    </message>
    <message>
      <source>示例二</source>
      <translation>Example 2</translation>
    </message>
    <message>
      <source>查阅更多命令</source>
      <translation>More commands</translation>
    </message>
    <message>
      <source>保存设置</source>
      <translation>Save</translation>
    </message>
    <message>
      <source>友情提示：</source>
      <translation>Please note:</translation>
    </message>
    <message>
      <source>无法保存到 </source>
      <translation>Cannot save to </translation>
    </message>
    <message>
      <source>您还没保存当前设置，是否现在保存？</source>
      <translation>The lines are not saved yet. Save them now?</translation>
    </message>
  </context>
  <context>
    <name>EditJob</name>
    <message>
      <source>无法写入%1：%2</source>
      <translation>Cannot write the %1: %2</translation>
    </message>
    <message>
      <source>固定文字文件</source>
      <translation>fixed title file</translation>
    </message>
    <message>
      <source>字幕工作文件</source>
      <translation>subtitle work file</translation>
    </message>
    <message>
      <source>没有同名的字幕文件，未加字幕</source>
      <translation>No subtitle file of the same name; no subtitles added</translation>
    </message>
    <message>
      <source>视频旁边没有同名的字幕文件（找过：%1）</source>
      <translation>No subtitle file of the same name beside the video (looked for: %1)</translation>
    </message>
    <message>
      <source>、</source>
      <translation>, </translation>
    </message>
    <message>
      <source>没有画面，未加字幕</source>
      <translation>No picture; no subtitles added</translation>
    </message>
    <message>
      <source>没有画面，无法烧录字幕：</source>
      <translation>No picture to burn subtitles into: </translation>
    </message>
    <message>
      <source>字幕文件无法读取：%1（%2）</source>
      <translation>The subtitle file cannot be read: %1 (%2)</translation>
    </message>
    <message>
      <source>字幕文件 %1 的 %2 行字幕都不在新视频的时间内</source>
      <translation>None of the %2 lines of the subtitle file %1 falls within the new video</translation>
    </message>
    <message>
      <source>字幕：%1（%2 行）</source>
      <translation>Subtitles: %1 (%2 lines)</translation>
    </message>
    <message>
      <source>无法复制源文件到工作文件夹</source>
      <translation>Cannot copy the source into the work folder</translation>
    </message>
    <message>
      <source>无法读取源文件</source>
      <translation>Cannot read the source</translation>
    </message>
    <message>
      <source>播放倍速 %1：新视频 %2 秒（原视频 %3 秒）</source>
      <translation>Speed factor %1: new video %2 s (source %3 s)</translation>
    </message>
    <message>
      <source>；</source>
      <translation>; </translation>
    </message>
    <message>
      <source>一次编码失败，已改用逐项处理：</source>
      <translation>The one encode failed; the options ran one by one: </translation>
    </message>
    <message>
      <source>输出中没有字幕轨</source>
      <translation>The output has no subtitle track</translation>
    </message>
    <message>
      <source>画面尺寸为 %1×%2，设置的是 %3×%4</source>
      <translation>The picture is %1×%2; %3×%4 was asked</translation>
    </message>
    <message>
      <source>帧速率为 %1，设置的是不超过 %2</source>
      <translation>The frame rate is %1; at most %2 was asked</translation>
    </message>
    <message>
      <source>视频只有 %1 秒，太短，无法添加随机转场</source>
      <translation>The video is only %1 s long: too short for a random transition</translation>
    </message>
    <message>
      <source>预览片段只有转场的一部分</source>
      <translation>The preview piece holds only part of the transition</translation>
    </message>
    <message>
      <source>超出了画面 %1×%2</source>
      <translation> goes past the picture %1×%2</translation>
    </message>
    <message>
      <source>字幕文字文件</source>
      <translation>scrolling text file</translation>
    </message>
    <message>
      <source>去水印区域（左距 %1，顶距 %2，宽 %3，高 %4）</source>
      <translation>The blurred area (left %1, top %2, width %3, height %4)</translation>
    </message>
    <message>
      <source>裁切区域（宽 %1，高 %2，左距 %3，顶距 %4）</source>
      <translation>The crop (width %1, height %2, left %3, top %4)</translation>
    </message>
    <message>
      <source>一次编码还不能做这一步：</source>
      <translation>The one encode cannot do this step yet: </translation>
    </message>
    <message>
      <source>去水印区域超出画面</source>
      <translation>The blurred area goes past the picture</translation>
    </message>
    <message>
      <source>裁切区域超出画面</source>
      <translation>The crop goes past the picture</translation>
    </message>
    <message>
      <source>水印超出画面（画面 %1×%2，水印 %3×%4 放在 %5,%6），已移到 %7,%8</source>
      <translation>The logo went past the picture (picture %1×%2, logo %3×%4 at %5,%6); moved to %7,%8</translation>
    </message>
    <message>
      <source>无法读取水印图片的尺寸，水印按原图大小添加</source>
      <translation>The logo&apos;s size cannot be read; the logo is added at its own size</translation>
    </message>
    <message>
      <source>无法在 </source>
      <translation>Cannot write a file in </translation>
    </message>
    <message>
      <source> 中写入文件</source>
      <translation>.</translation>
    </message>
    <message>
      <source>无法把结果改名为 </source>
      <translation>Cannot rename the result to </translation>
    </message>
    <message>
      <source>片头片尾要减去的时间不短于视频本身（%1 秒），没有修剪，保留了整个视频</source>
      <translation>The time to cut off the start and the end is not shorter than the video itself (%1 s): nothing was cut, the whole video was kept</translation>
    </message>
  </context>
  <context>
    <name>EditOptions</name>
    <message>
      <source>向左</source>
      <translation>Leftwards</translation>
    </message>
    <message>
      <source>向右</source>
      <translation>Rightwards</translation>
    </message>
    <message>
      <source>顶部居中</source>
      <translation>Top centre</translation>
    </message>
    <message>
      <source>左上角</source>
      <translation>Top left</translation>
    </message>
    <message>
      <source>右上角</source>
      <translation>Top right</translation>
    </message>
    <message>
      <source>居中</source>
      <translation>Centre</translation>
    </message>
    <message>
      <source>底部居中</source>
      <translation>Bottom centre</translation>
    </message>
    <message>
      <source>左下角</source>
      <translation>Bottom left</translation>
    </message>
    <message>
      <source>右下角</source>
      <translation>Bottom right</translation>
    </message>
    <message>
      <source>烧录到画面</source>
      <translation>Burn into the picture</translation>
    </message>
    <message>
      <source>保留为字幕轨</source>
      <translation>Keep as a subtitle track</translation>
    </message>
    <message>
      <source>跳过该视频</source>
      <translation>Skip the video</translation>
    </message>
    <message>
      <source>不加字幕继续</source>
      <translation>Go on without subtitles</translation>
    </message>
    <message>
      <source>背景图</source>
      <translation>Background picture</translation>
    </message>
    <message>
      <source>原视频</source>
      <translation>Source video</translation>
    </message>
    <message>
      <source>自定义</source>
      <translation>Custom</translation>
    </message>
    <message>
      <source>原图大小</source>
      <translation>Own size</translation>
    </message>
    <message>
      <source>模式一</source>
      <translation>Mode 1</translation>
    </message>
    <message>
      <source>模式二</source>
      <translation>Mode 2</translation>
    </message>
    <message>
      <source>自动</source>
      <translation>Auto</translation>
    </message>
    <message>
      <source>复制（不重新编码）</source>
      <translation>Copy (no re-encoding)</translation>
    </message>
    <message>
      <source>H.264（硬件）</source>
      <translation>H.264 (hardware)</translation>
    </message>
    <message>
      <source>H.265（硬件）</source>
      <translation>H.265 (hardware)</translation>
    </message>
    <message>
      <source>恒定质量</source>
      <translation>Constant quality</translation>
    </message>
    <message>
      <source>目标码率</source>
      <translation>Target bitrate</translation>
    </message>
    <message>
      <source>目标大小</source>
      <translation>Target size</translation>
    </message>
    <message>
      <source>快</source>
      <translation>Fast</translation>
    </message>
    <message>
      <source>均衡</source>
      <translation>Balanced</translation>
    </message>
    <message>
      <source>高质量</source>
      <translation>High quality</translation>
    </message>
    <message>
      <source>随机特效</source>
      <translation>Random effect</translation>
    </message>
    <message>
      <source>按左距顶距</source>
      <translation>By left and top</translation>
    </message>
    <message>
      <source>像素</source>
      <translation>Pixels</translation>
    </message>
    <message>
      <source>画面%</source>
      <translation>Picture %</translation>
    </message>
    <message>
      <source>跟随第一个视频</source>
      <translation>As the first video</translation>
    </message>
    <message>
      <source>横屏</source>
      <translation>Landscape</translation>
    </message>
    <message>
      <source>竖屏</source>
      <translation>Portrait</translation>
    </message>
    <message>
      <source>请先输入字幕文字！</source>
      <translation>Please type the scrolling text first.</translation>
    </message>
    <message>
      <source>请先选择一个音频文件。</source>
      <translation>Please choose a sound file first.</translation>
    </message>
    <message>
      <source>请重新选择一个音频文件。</source>
      <translation>Please choose a sound file that is there.</translation>
    </message>
    <message>
      <source>请先选择一张水印图片！可以选择gif动图或png透明图的。</source>
      <translation>Please choose a logo first (an animated gif or a transparent png will do).</translation>
    </message>
    <message>
      <source>请重新选择一张水印图片！可以选择gif动图或png透明图的。</source>
      <translation>Please choose a logo that is there (an animated gif or a transparent png will do).</translation>
    </message>
    <message>
      <source>请先选择一张放置于视频顶端的图片！</source>
      <translation>Please choose the picture above the video first.</translation>
    </message>
    <message>
      <source>请先选择一张放置于视频底端的图片！</source>
      <translation>Please choose the picture below the video first.</translation>
    </message>
    <message>
      <source>请重新选择一张置于顶端的图片！</source>
      <translation>Please choose a picture above the video that is there.</translation>
    </message>
    <message>
      <source>请重新选择一张置于底端的图片！</source>
      <translation>Please choose a picture below the video that is there.</translation>
    </message>
    <message>
      <source>请先选择一张视频背景图！</source>
      <translation>Please choose a background picture first.</translation>
    </message>
    <message>
      <source>请重新选择一张视频背景图！</source>
      <translation>Please choose a background picture that is there.</translation>
    </message>
    <message>
      <source>请先输入固定文字！</source>
      <translation>Please type the fixed title first.</translation>
    </message>
    <message>
      <source>固定文字的结束时间要大于开始时间（或为 0：显示到结尾）。</source>
      <translation>The fixed title must end after it starts (or at 0: to the end).</translation>
    </message>
    <message>
      <source>请重新选择字幕文件，或选择“自动匹配”。</source>
      <translation>Please choose a subtitle file that is there, or &quot;Match by name&quot;.</translation>
    </message>
    <message>
      <source>片头减时</source>
      <translation>Cut from the start</translation>
    </message>
    <message>
      <source>片尾减时</source>
      <translation>Cut from the end</translation>
    </message>
    <message>
      <source>帧速率</source>
      <translation>Frame rate</translation>
    </message>
    <message>
      <source>播放倍速</source>
      <translation>Speed factor</translation>
    </message>
    <message>
      <source>音频采样率</source>
      <translation>Sample rate</translation>
    </message>
    <message>
      <source>视频宽度</source>
      <translation>Width</translation>
    </message>
    <message>
      <source>视频高度</source>
      <translation>Height</translation>
    </message>
    <message>
      <source>字幕底距</source>
      <translation>Text bottom</translation>
    </message>
    <message>
      <source>字号</source>
      <translation>Size</translation>
    </message>
    <message>
      <source>阴影</source>
      <translation>Shadow</translation>
    </message>
    <message>
      <source>速度</source>
      <translation>Speed</translation>
    </message>
    <message>
      <source>去水印左距</source>
      <translation>Blur left</translation>
    </message>
    <message>
      <source>去水印顶距</source>
      <translation>Blur top</translation>
    </message>
    <message>
      <source>去水印宽度</source>
      <translation>Blur width</translation>
    </message>
    <message>
      <source>去水印高度</source>
      <translation>Blur height</translation>
    </message>
    <message>
      <source>水印左距</source>
      <translation>Logo left</translation>
    </message>
    <message>
      <source>水印顶距</source>
      <translation>Logo top</translation>
    </message>
    <message>
      <source>缩小原视频到</source>
      <translation>Shrink the video to</translation>
    </message>
    <message>
      <source>裁切宽度</source>
      <translation>Crop width</translation>
    </message>
    <message>
      <source>裁切高度</source>
      <translation>Crop height</translation>
    </message>
    <message>
      <source>裁切左距</source>
      <translation>Crop left</translation>
    </message>
    <message>
      <source>裁切顶距</source>
      <translation>Crop top</translation>
    </message>
    <message>
      <source>虚化缩小比例</source>
      <translation>Blurred border share</translation>
    </message>
    <message>
      <source>固定文字字号</source>
      <translation>Title size</translation>
    </message>
    <message>
      <source>固定文字开始时间</source>
      <translation>Title start</translation>
    </message>
    <message>
      <source>固定文字结束时间</source>
      <translation>Title end</translation>
    </message>
    <message>
      <source>字幕字号</source>
      <translation>Subtitle size</translation>
    </message>
    <message>
      <source>字幕描边</source>
      <translation>Subtitle outline</translation>
    </message>
    <message>
      <source>原视频左距</source>
      <translation>Video left</translation>
    </message>
    <message>
      <source>原视频顶距</source>
      <translation>Video top</translation>
    </message>
    <message>
      <source>“%1”的值“%2”不是有效的数字，请重新输入。</source>
      <translation>The value &quot;%2&quot; of &quot;%1&quot; is not a valid number; please type it again.</translation>
    </message>
    <message>
      <source>“播放倍速”的值“%1”不在 %2 到 %3 之间，请重新输入。</source>
      <translation>The value &quot;%1&quot; of &quot;Speed factor&quot; is not between %2 and %3; please type it again.</translation>
    </message>
    <message>
      <source>目标响度</source>
      <translation>Loudness target</translation>
    </message>
    <message>
      <source>背景音乐音量</source>
      <translation>Song level</translation>
    </message>
    <message>
      <source>“%1”的值“%2”不在 %3 到 %4 之间，请重新输入。</source>
      <translation>The value &quot;%2&quot; of &quot;%1&quot; is not between %3 and %4; please type it again.</translation>
    </message>
    <message>
      <source>%1 格式不能保存 H.265 画面：请选择 mp4、mov、mkv 或 ts，或把视频编码改为 H.264。</source>
      <translation>The %1 format cannot hold an H.265 picture: choose mp4, mov, mkv or ts, or set the video codec to H.264.</translation>
    </message>
  </context>
  <context>
    <name>EditOptionsController</name>
    <message>
      <source>温馨提示：</source>
      <translation>Please note:</translation>
    </message>
    <message>
      <source>字幕文件 (*.srt *.ass *.ssa *.vtt)</source>
      <translation>Subtitle files (*.srt *.ass *.ssa *.vtt)</translation>
    </message>
    <message>
      <source>共 %1 个视频</source>
      <translation>%1 videos</translation>
    </message>
    <message>
      <source>音频文件 (*.mp3 *.wav *.m4a *.aac *.flac *.ogg *.opus *.wma *.ape *.ac3 *.amr *.mka)</source>
      <translation>Sound files (*.mp3 *.wav *.m4a *.aac *.flac *.ogg *.opus *.wma *.ape *.ac3 *.amr *.mka)</translation>
    </message>
    <message>
      <source>图片文件 (*.jpg *.gif *.png *.jpeg)</source>
      <translation>Pictures (*.jpg *.gif *.png *.jpeg)</translation>
    </message>
    <message>
      <source>：</source>
      <translation>: </translation>
    </message>
    <message>
      <source>本机没有可用的硬件编码器：</source>
      <translation>This machine has no working hardware encoder: </translation>
    </message>
    <message>
      <source>；</source>
      <translation>; </translation>
    </message>
    <message>
      <source>请先选择一张水印图片！</source>
      <translation>Please choose a logo picture first.</translation>
    </message>
    <message>
      <source>请重新选择一张有效的图片。</source>
      <translation>Please choose a picture that can be read.</translation>
    </message>
  </context>
  <context>
    <name>EditOptionsPanel</name>
    <message>
      <source>片头减时：</source>
      <translation>Cut from the start:</translation>
    </message>
    <message>
      <source>秒</source>
      <translation>s</translation>
    </message>
    <message>
      <source>片尾减时：</source>
      <translation>Cut from the end:</translation>
    </message>
    <message>
      <source>帧速率：</source>
      <translation>Frame rate:</translation>
    </message>
    <message>
      <source>帧/秒</source>
      <translation>fps</translation>
    </message>
    <message>
      <source>音频采样率：</source>
      <translation>Sample rate:</translation>
    </message>
    <message>
      <source>播放倍速（大于1变慢）：</source>
      <translation>Speed factor (above 1 is slower):</translation>
    </message>
    <message>
      <source>视频锐化</source>
      <translation>Sharpen</translation>
    </message>
    <message>
      <source>视频去色</source>
      <translation>Grey</translation>
    </message>
    <message>
      <source>去除视频声音</source>
      <translation>Remove the sound</translation>
    </message>
    <message>
      <source>闪烁光晕</source>
      <translation>Flicker</translation>
    </message>
    <message>
      <source>竖屏改横屏</source>
      <translation>Portrait to landscape</translation>
    </message>
    <message>
      <source>横屏改竖屏</source>
      <translation>Landscape to portrait</translation>
    </message>
    <message>
      <source>水平翻转</source>
      <translation>Flip left-right</translation>
    </message>
    <message>
      <source>垂直翻转</source>
      <translation>Flip upside down</translation>
    </message>
    <message>
      <source>顺时90度</source>
      <translation>Turn right 90°</translation>
    </message>
    <message>
      <source>逆时90度</source>
      <translation>Turn left 90°</translation>
    </message>
    <message>
      <source>随机转场</source>
      <translation>Random transition</translation>
    </message>
    <message>
      <source>渐入效果</source>
      <translation>Fade in</translation>
    </message>
    <message>
      <source>色彩变幻效果</source>
      <translation>Colour cycle</translation>
    </message>
    <message>
      <source>光晕效果</source>
      <translation>Vignette</translation>
    </message>
    <message>
      <source>添加滚动字幕：</source>
      <translation>Scrolling text:</translation>
    </message>
    <message>
      <source>文字颠倒</source>
      <translation>Reverse text</translation>
    </message>
    <message>
      <source>字体：</source>
      <translation>Font:</translation>
    </message>
    <message>
      <source>字号：</source>
      <translation>Size:</translation>
    </message>
    <message>
      <source>颜色：</source>
      <translation>Colour:</translation>
    </message>
    <message>
      <source>方向：</source>
      <translation>Direction:</translation>
    </message>
    <message>
      <source>阴影：</source>
      <translation>Shadow:</translation>
    </message>
    <message>
      <source>底距：</source>
      <translation>Bottom:</translation>
    </message>
    <message>
      <source>速度：</source>
      <translation>Speed:</translation>
    </message>
    <message>
      <source>固定文字：</source>
      <translation>Fixed title:</translation>
    </message>
    <message>
      <source>位置：</source>
      <translation>Place:</translation>
    </message>
    <message>
      <source>显示：从</source>
      <translation>Shown from</translation>
    </message>
    <message>
      <source>到</source>
      <translation>to</translation>
    </message>
    <message>
      <source>字幕文件：</source>
      <translation>Subtitle file:</translation>
    </message>
    <message>
      <source>选择字幕文件</source>
      <translation>Choose a subtitle file</translation>
    </message>
    <message>
      <source>自动匹配</source>
      <translation>Match by name</translation>
    </message>
    <message>
      <source>方式：</source>
      <translation>Mode:</translation>
    </message>
    <message>
      <source>缺少字幕时：</source>
      <translation>Without a file:</translation>
    </message>
    <message>
      <source>描边：</source>
      <translation>Outline:</translation>
    </message>
    <message>
      <source>统一样式</source>
      <translation>Our style for all</translation>
    </message>
    <message>
      <source>按短边 1080 像素的画面计算，不同尺寸的视频字幕看起来一样大。</source>
      <translation>In pixels of a picture whose shorter side is 1080, so subtitles look alike on videos of every size.</translation>
    </message>
    <message>
      <source>合并音频文件：</source>
      <translation>Add a song:</translation>
    </message>
    <message>
      <source>选择音频文件</source>
      <translation>Choose a sound file</translation>
    </message>
    <message>
      <source>背景音乐音量：</source>
      <translation>Song level:</translation>
    </message>
    <message>
      <source>去除视频水印，左距：</source>
      <translation>Blur a logo away, left:</translation>
    </message>
    <message>
      <source>顶距：</source>
      <translation>Top:</translation>
    </message>
    <message>
      <source>宽度：</source>
      <translation>Width:</translation>
    </message>
    <message>
      <source>高度：</source>
      <translation>Height:</translation>
    </message>
    <message>
      <source>智能编辑水印位置</source>
      <translation>Place the area on a frame</translation>
    </message>
    <message>
      <source>添加图片水印：</source>
      <translation>Add a logo:</translation>
    </message>
    <message>
      <source>选择水印图片</source>
      <translation>Choose the logo</translation>
    </message>
    <message>
      <source>左距：</source>
      <translation>Left:</translation>
    </message>
    <message>
      <source>智能编辑图片位置</source>
      <translation>Place the logo on a frame</translation>
    </message>
    <message>
      <source>水印位置：</source>
      <translation>Logo place:</translation>
    </message>
    <message>
      <source>边距单位：</source>
      <translation>Margin unit:</translation>
    </message>
    <message>
      <source>水印大小：</source>
      <translation>Logo size:</translation>
    </message>
    <message>
      <source>虚化边框背景，将原视频缩小到：</source>
      <translation>Blurred border, shrink the video to:</translation>
    </message>
    <message>
      <source>修改视频尺寸，宽度：</source>
      <translation>Resize, width:</translation>
    </message>
    <message>
      <source> × 高度：</source>
      <translation> × height:</translation>
    </message>
    <message>
      <source>添加上下图片水印：</source>
      <translation>Pictures above and below:</translation>
    </message>
    <message>
      <source>选择上图</source>
      <translation>Choose the top picture</translation>
    </message>
    <message>
      <source>选择下图</source>
      <translation>Choose the bottom picture</translation>
    </message>
    <message>
      <source>添加视频背景图片：</source>
      <translation>Background picture:</translation>
    </message>
    <message>
      <source>选择图片</source>
      <translation>Choose a picture</translation>
    </message>
    <message>
      <source>新视频尺寸：</source>
      <translation>New size:</translation>
    </message>
    <message>
      <source>缩小原视频到：</source>
      <translation>Shrink the video to:</translation>
    </message>
    <message>
      <source>原视频位置：</source>
      <translation>Video place:</translation>
    </message>
    <message>
      <source>画面裁切为宽度：</source>
      <translation>Crop to width:</translation>
    </message>
    <message>
      <source>保留区域的左距：</source>
      <translation>Kept area, left:</translation>
    </message>
    <message>
      <source>智能编辑裁切区域</source>
      <translation>Place the crop on a frame</translation>
    </message>
    <message>
      <source>压缩视频容量</source>
      <translation>Compress</translation>
    </message>
    <message>
      <source>力度： 小</source>
      <translation>Strength: low</translation>
    </message>
    <message>
      <source>大</source>
      <translation>high</translation>
    </message>
    <message>
      <source>输出设置：视频编码：</source>
      <translation>Output: video encoder:</translation>
    </message>
    <message>
      <source>质量：</source>
      <translation>Quality:</translation>
    </message>
    <message>
      <source>码率：</source>
      <translation>Bitrate:</translation>
    </message>
    <message>
      <source>kbit/s  大小：</source>
      <translation>kbit/s  Size:</translation>
    </message>
    <message>
      <source>编码速度：</source>
      <translation>Encoding speed:</translation>
    </message>
    <message>
      <source>音频码率：</source>
      <translation>Sound bitrate:</translation>
    </message>
    <message>
      <source>响度统一：</source>
      <translation>Loudness:</translation>
    </message>
    <message>
      <source>自动：各任务原来的方式；复制：不重新编码（选项需要重新编码时除外）；硬件：本机可用的第一个硬件编码器，没有时改用处理器。</source>
      <translation>Auto: each job as it always encoded; Copy: no re-encoding (unless an option needs it); hardware: the first hardware encoder that works here, else the processor.</translation>
    </message>
    <message>
      <source>高级自定义</source>
      <translation>Your own lines</translation>
    </message>
    <message>
      <source>编辑</source>
      <translation>Edit</translation>
    </message>
    <message>
      <source>在选项前执行</source>
      <translation>Before</translation>
    </message>
    <message>
      <source>在选项后执行</source>
      <translation>After</translation>
    </message>
    <message>
      <source>恒定质量：H.264 常用 18～28，H.265 常用 20～32，越小越清晰、文件越大。</source>
      <translation>Constant quality: usually 18–28 for H.264, 20–32 for H.265; smaller is clearer and larger.</translation>
    </message>
    <message>
      <source>每个新文件不超过这么大（两遍编码，做完会检查大小）。1 MB 按 1,000,000 字节计，和文件管理器、上传限制显示的一样。</source>
      <translation>Each new file at most this large (two passes; the size is checked). 1 MB is 1,000,000 bytes, as file managers and upload limits count it.</translation>
    </message>
  </context>
  <context>
    <name>EditPage</name>
    <message>
      <source>第一步：添加原视频</source>
      <translation>Step 1: add the source videos</translation>
    </message>
    <message>
      <source>共 0 个视频</source>
      <translation>0 videos</translation>
    </message>
    <message>
      <source>监视文件夹</source>
      <translation>Watch a folder</translation>
    </message>
    <message>
      <source>第二步：设置新视频选项</source>
      <translation>Step 2: options</translation>
    </message>
    <message>
      <source>一次编码（更快、画质更好）</source>
      <translation>One encode (faster)</translation>
    </message>
    <message>
      <source>所有滤镜类选项合在一次编码中完成；需要单独处理的选项（自定义命令、合并音频、图片水印、背景图片等）仍逐项处理。</source>
      <translation>All filter options are done in one encode; options that need a pass of their own (your own lines, a song, a logo, a background picture…) still run one by one.</translation>
    </message>
    <message>
      <source>方案</source>
      <translation>Sets</translation>
    </message>
    <message>
      <source>预览效果</source>
      <translation>Preview</translation>
    </message>
    <message>
      <source>用勾选的选项剪辑选中的视频（没有选中时用第一个）的 5 秒，和原视频并排显示；不保存新视频，也不改变表格。</source>
      <translation>Edits 5 seconds of the selected video (else the first) with the ticked options and shows them beside the source; nothing is saved and no row changes.</translation>
    </message>
    <message>
      <source>预览位置：从新视频的百分之几处开始预览</source>
      <translation>Where the preview starts, as a share of the new video</translation>
    </message>
    <message>
      <source>第三步：选择新视频格式和保存位置</source>
      <translation>Step 3: the format and where the new videos go</translation>
    </message>
    <message>
      <source>浏览</source>
      <translation>Browse</translation>
    </message>
    <message>
      <source>打开文件夹</source>
      <translation>Open folder</translation>
    </message>
    <message>
      <source>开始剪辑</source>
      <translation>Start editing</translation>
    </message>
  </context>
  <context>
    <name>EditPreview</name>
    <message>
      <source>预览片段没有可以保存的位置</source>
      <translation>The preview piece has no place to be saved</translation>
    </message>
    <message>
      <source>无法读取源文件</source>
      <translation>Cannot read the source</translation>
    </message>
    <message>
      <source>只能预览有画面的视频</source>
      <translation>Only videos with a picture can be previewed</translation>
    </message>
    <message>
      <source>预览片段从转场开始处（新视频第 %1 秒）开始</source>
      <translation>The preview piece starts where the transition starts (%1 s into the new video)</translation>
    </message>
    <message>
      <source>视频太短，无法添加随机转场</source>
      <translation>The video is too short for a random transition</translation>
    </message>
    <message>
      <source>预览的开始时间 %1 秒已超出新视频的长度（%2 秒）</source>
      <translation>The preview start %1 s is past the end of the new video (%2 s)</translation>
    </message>
    <message>
      <source>从 %1 秒起的预览片段超出了新视频的长度（%2 秒）</source>
      <translation>A preview piece from %1 s goes past the end of the new video (%2 s)</translation>
    </message>
    <message>
      <source>无法把预览片段放到 </source>
      <translation>Cannot put the preview piece into </translation>
    </message>
  </context>
  <context>
    <name>EditTab</name>
    <message>
      <source>开始剪辑</source>
      <translation>Start editing</translation>
    </message>
    <message>
      <source>停止剪辑</source>
      <translation>Stop editing</translation>
    </message>
    <message>
      <source>
字幕：</source>
      <translation>
Subtitles: </translation>
    </message>
    <message>
      <source>
字幕：没有同名的字幕文件</source>
      <translation>
Subtitles: no file of the same name</translation>
    </message>
    <message>
      <source>保存方案…</source>
      <translation>Save as a set…</translation>
    </message>
    <message>
      <source>复制为命令</source>
      <translation>Copy as command</translation>
    </message>
    <message>
      <source>删除方案</source>
      <translation>Delete a set</translation>
    </message>
    <message>
      <source>要删除的方案：</source>
      <translation>The set to delete:</translation>
    </message>
    <message>
      <source>友情提示：</source>
      <translation>Please note:</translation>
    </message>
    <message>
      <source>无法删除方案“%1”。</source>
      <translation>Cannot delete the set &quot;%1&quot;.</translation>
    </message>
    <message>
      <source>导入方案…</source>
      <translation>Import a set…</translation>
    </message>
    <message>
      <source>导入方案</source>
      <translation>Import a set</translation>
    </message>
    <message>
      <source>方案 (*.ini)</source>
      <translation>Sets (*.ini)</translation>
    </message>
    <message>
      <source>这个文件里没有剪辑选项，没有导入。</source>
      <translation>This file holds no edit options; nothing was imported.</translation>
    </message>
    <message>
      <source>已导入方案“%1”。</source>
      <translation>Imported the set &quot;%1&quot;.</translation>
    </message>
    <message>
      <source>导出方案…</source>
      <translation>Export a set…</translation>
    </message>
    <message>
      <source>导出方案</source>
      <translation>Export a set</translation>
    </message>
    <message>
      <source>要导出的方案：</source>
      <translation>The set to export:</translation>
    </message>
    <message>
      <source>无法写入 </source>
      <translation>Cannot write </translation>
    </message>
    <message>
      <source>正在剪辑视频，请等任务结束后再换方案！</source>
      <translation>Videos are being edited: please change the set once the job has ended.</translation>
    </message>
    <message>
      <source>保存方案</source>
      <translation>Save as a set</translation>
    </message>
    <message>
      <source>方案名称（保存现在的所有剪辑选项）：</source>
      <translation>Name of the set (every edit option as it is now):</translation>
    </message>
    <message>
      <source>无法保存方案“%1”。</source>
      <translation>Cannot save the set &quot;%1&quot;.</translation>
    </message>
    <message>
      <source>新视频保存位置</source>
      <translation>Where the new videos go</translation>
    </message>
    <message>
      <source>自定义命令中这一行的引号不成对，请修改后再开始：
</source>
      <translation>A line of your own commands has unpaired quotes; please mend it and start again:
</translation>
    </message>
    <message>
      <source>请先添加视频，再预览效果。</source>
      <translation>Please add videos first, then preview.</translation>
    </message>
  </context>
  <context>
    <name>FolderWatch</name>
    <message>
      <source>无法写入监视记录 %1（%2），监视已停止</source>
      <translation>Cannot write the watch&apos;s record %1 (%2): the watch stopped</translation>
    </message>
    <message>
      <source>%1 是符号链接，监视不跟随链接，跳过</source>
      <translation>%1 is a symbolic link: a watch does not follow links; passed over</translation>
    </message>
    <message>
      <source>%1：文件名不是 UTF-8 编码，无法处理，请改名</source>
      <translation>%1: the file name is not UTF-8 and cannot be handled; please rename it</translation>
    </message>
    <message>
      <source>%1 放回原处：上次监视结束时它还在 %2</source>
      <translation>%1 put back: the last watch ended while it was at %2</translation>
    </message>
    <message>
      <source>%1 无法放回原处，它在 %2</source>
      <translation>%1 cannot be put back; it is at %2</translation>
    </message>
  </context>
  <context>
    <name>FramePreview</name>
    <message>
      <source>视频地址：</source>
      <translation>Video:</translation>
    </message>
    <message>
      <source>选择</source>
      <translation>Choose</translation>
    </message>
    <message>
      <source>打开文件夹</source>
      <translation>Open folder</translation>
    </message>
    <message>
      <source>视频位置：</source>
      <translation>Time:</translation>
    </message>
    <message>
      <source>显示比例：</source>
      <translation>Scale:</translation>
    </message>
    <message>
      <source>还没有选择视频：请先点击上面的“选择”按钮选一个视频，这里会显示它的画面。</source>
      <translation>No video chosen yet: click &quot;Choose&quot; above to pick one; its picture shows here.</translation>
    </message>
    <message>
      <source>选择一个视频文件</source>
      <translation>Choose a video file</translation>
    </message>
    <message>
      <source>视频文件 (*.mp4 *.wmv *.flv *.ts *.mov *.mkv *.avi)</source>
      <translation>Video files (*.mp4 *.wmv *.flv *.ts *.mov *.mkv *.avi)</translation>
    </message>
    <message>
      <source>读不出这个视频的画面：请选择另一个视频。</source>
      <translation>No picture can be read from this video: please choose another one.</translation>
    </message>
  </context>
  <context>
    <name>InitWindow</name>
    <message>
      <source>正在初始化程序</source>
      <translation>Starting up</translation>
    </message>
    <message>
      <source>没有找到 ffmpeg，转换、合并和剪辑都需要它。</source>
      <translation>ffmpeg was not found; converting, merging and editing all need it.</translation>
    </message>
    <message>
      <source>本程序需要 ffmpeg。请在终端中运行：sudo apt-get install ffmpeg
（或把 ffmpeg 放到 %1 中）</source>
      <translation>This program needs ffmpeg. In a terminal, run: sudo apt-get install ffmpeg
(or put ffmpeg into %1)</translation>
    </message>
    <message>
      <source>重新检测</source>
      <translation>Look again</translation>
    </message>
    <message>
      <source>关闭</source>
      <translation>Close</translation>
    </message>
    <message>
      <source>仍然没有找到 ffmpeg，请按下面的方法安装后再检测。</source>
      <translation>ffmpeg is still not found: install it as below, then look again.</translation>
    </message>
  </context>
  <context>
    <name>JobTab</name>
    <message>
      <source>友情提示：</source>
      <translation>Please note:</translation>
    </message>
    <message>
      <source>保存位置“%1”不是完整的文件夹路径，请点击“浏览”选择一个文件夹。</source>
      <translation>The save place &quot;%1&quot; is not a whole folder path: click &quot;Browse&quot; to choose a folder.</translation>
    </message>
    <message>
      <source>命令已复制到剪贴板</source>
      <translation>Command copied to the clipboard</translation>
    </message>
    <message>
      <source>立即停止</source>
      <translation>Stop now</translation>
    </message>
    <message>
      <source>正在处理的视频完成后停止；再点一次立即停止</source>
      <translation>Stops once the video in work is done; click again to stop at once</translation>
    </message>
    <message>
      <source>正在停止</source>
      <translation>Stopping</translation>
    </message>
    <message>
      <source>继续任务</source>
      <translation>Carry on</translation>
    </message>
    <message>
      <source>上次的任务停止时还有 %1 个视频未完成。</source>
      <translation>The last batch stopped with %1 videos not done.</translation>
    </message>
    <message>
      <source>继续未完成的 %1 个</source>
      <translation>Carry on with the %1 not done</translation>
    </message>
    <message>
      <source>全部重新开始</source>
      <translation>Start all again</translation>
    </message>
    <message>
      <source>已存在的文件</source>
      <translation>Files already there</translation>
    </message>
    <message>
      <source>保存位置已有 %1 个同名文件：</source>
      <translation>The save place already has %1 files of these names:</translation>
    </message>
    <message>
      <source>替换</source>
      <translation>Replace</translation>
    </message>
    <message>
      <source>自动改名</source>
      <translation>New names</translation>
    </message>
    <message>
      <source>跳过</source>
      <translation>Skip</translation>
    </message>
    <message>
      <source>以后不再询问</source>
      <translation>Do not ask again</translation>
    </message>
    <message>
      <source>以后按“已存在的文件”的选择处理，不再询问</source>
      <translation>From now on do as &quot;Files already there&quot; says, without asking</translation>
    </message>
    <message>
      <source>完成 %1 个，失败 %2 个，跳过 %3 个</source>
      <translation>%1 done, %2 failed, %3 skipped</translation>
    </message>
    <message>
      <source>，停止 %1 个</source>
      <translation>, %1 stopped</translation>
    </message>
    <message>
      <source>，未处理 %1 个</source>
      <translation>, %1 not reached</translation>
    </message>
    <message>
      <source>任务结束</source>
      <translation>Batch ended</translation>
    </message>
    <message>
      <source>打开输出文件夹</source>
      <translation>Open the output folder</translation>
    </message>
    <message>
      <source>关闭</source>
      <translation>Close</translation>
    </message>
    <message>
      <source>勾选后选择一个文件夹：之后放进这个文件夹（含子文件夹）的视频，一旦完整（不再变化、能够打开），就自动加入表格并在后台处理，不影响其他页面的使用。取消勾选后，正在处理的视频照常完成。下次启动时自动继续监视。</source>
      <translation>Tick it and choose a folder: every video put into it (or a folder below it) joins the list once it is complete (no longer changing, and readable) and is processed in the background, while the other tabs stay free. Untick it and the video in work still finishes. The watch comes back at the next start.</translation>
    </message>
    <message>
      <source>选择要监视的文件夹</source>
      <translation>Choose the folder to watch</translation>
    </message>
    <message>
      <source>监视文件夹（已关闭：上次监视的文件夹不存在）</source>
      <translation>Watch a folder (off: the folder watched last time is gone)</translation>
    </message>
    <message>
      <source>上次监视的文件夹“%1”已不存在，监视已关闭。</source>
      <translation>The folder watched last time, &quot;%1&quot;, is gone; the watch is off.</translation>
    </message>
    <message>
      <source>监视文件夹</source>
      <translation>Watch a folder</translation>
    </message>
    <message>
      <source>友情提示</source>
      <translation>Please note</translation>
    </message>
    <message>
      <source>监视文件夹时，新视频要保存到指定的文件夹，不能保存在原视频旁边（否则新视频会被当成新的原视频）。</source>
      <translation>While a folder is watched, the new videos must go to a chosen folder, not beside the sources (else each new video would come back as a source).</translation>
    </message>
    <message>
      <source>正在监视：</source>
      <translation>Watching: </translation>
    </message>
    <message>
      <source>&#x3000;已完成 %1 个</source>
      <translation>  %1 done</translation>
    </message>
    <message>
      <source>，失败 %1 个</source>
      <translation>, %1 failed</translation>
    </message>
    <message>
      <source>，正在处理（%1 %）</source>
      <translation>, working (%1 %)</translation>
    </message>
    <message>
      <source>，还有 %1 个</source>
      <translation>, %1 to go</translation>
    </message>
    <message>
      <source>监视文件夹（已停止：无法写入监视记录）</source>
      <translation>Watch a folder (stopped: cannot write the watch&apos;s record)</translation>
    </message>
    <message>
      <source>这个文件夹已经有别的监视在监视（另一个窗口、另一个选项卡或 lanying-cli watch），同一个文件夹不能同时监视两次。
%1</source>
      <translation>Another watch already watches this folder (another window, another tab or lanying-cli watch); one folder cannot be watched twice at once.
%1</translation>
    </message>
  </context>
  <context>
    <name>ListButtons</name>
    <message>
      <source>添加视频</source>
      <translation>Add videos</translation>
    </message>
    <message>
      <source>添加视频文件夹</source>
      <translation>Add a folder</translation>
    </message>
    <message>
      <source>添加m3u8视频地址</source>
      <translation>Add m3u8 addresses</translation>
    </message>
    <message>
      <source>全选</source>
      <translation>Select all</translation>
    </message>
    <message>
      <source>反选</source>
      <translation>Invert</translation>
    </message>
    <message>
      <source>删除已选择的原视频地址</source>
      <translation>Delete selected</translation>
    </message>
    <message>
      <source>清空表格</source>
      <translation>Clear the list</translation>
    </message>
  </context>
  <context>
    <name>LogWindow</name>
    <message>
      <source>日志 - </source>
      <translation>Log - </translation>
    </message>
  </context>
  <context>
    <name>M3u8Window</name>
    <message>
      <source>m3u8视频地址批量复制</source>
      <translation>Collect m3u8 addresses</translation>
    </message>
    <message>
      <source>m3u8地址：（一行一个m3u8网络视频地址）</source>
      <translation>m3u8 addresses (one per line):</translation>
    </message>
    <message>
      <source>自动粘贴网址</source>
      <translation>Take addresses from the clipboard</translation>
    </message>
    <message>
      <source>清空所有网址</source>
      <translation>Clear all addresses</translation>
    </message>
    <message>
      <source>确定时过滤重复地址</source>
      <translation>Leave out repeated addresses</translation>
    </message>
    <message>
      <source>确定</source>
      <translation>OK</translation>
    </message>
    <message>
      <source>找到 %1 个地址</source>
      <translation>%1 addresses found</translation>
    </message>
    <message>
      <source>找到 %1 个地址，加入 %2 个（其余是重复的）</source>
      <translation>%1 addresses found, %2 added (the rest are repeats)</translation>
    </message>
    <message>
      <source>找到 %1 个地址（其中 %2 个是重复的）</source>
      <translation>%1 addresses found (%2 of them repeats)</translation>
    </message>
    <message>
      <source>没有找到 m3u8 地址</source>
      <translation>No m3u8 address found</translation>
    </message>
  </context>
  <context>
    <name>MainWindow</name>
    <message>
      <source>澜</source>
      <translation>L</translation>
    </message>
    <message>
      <source>无法保存设置到 </source>
      <translation>Cannot save the settings to </translation>
    </message>
    <message>
      <source>，下次启动时会丢失这次的选择</source>
      <translation>; this choice will be lost at the next start</translation>
    </message>
    <message>
      <source>多线程</source>
      <translation>Multi-thread</translation>
    </message>
    <message>
      <source>GPU加速（用显卡解码）</source>
      <translation>GPU decoding</translation>
    </message>
    <message>
      <source>个线程</source>
      <translation>threads</translation>
    </message>
    <message>
      <source>视频转换</source>
      <translation>Convert</translation>
    </message>
    <message>
      <source>合并视频</source>
      <translation>Merge</translation>
    </message>
    <message>
      <source>剪辑视频</source>
      <translation>Edit</translation>
    </message>
    <message>
      <source>怎么给MV去掉原声换上新的背景音乐</source>
      <translation>How to replace a music video&apos;s sound with a new song</translation>
    </message>
    <message>
      <source>手把手教你把低于720p的视频剪辑成720p的</source>
      <translation>Step by step: bring videos below 720p up to 720p</translation>
    </message>
    <message>
      <source>澜影工坊 V9.0</source>
      <translation>Lanying V9.0</translation>
    </message>
    <message>
      <source>显示|隐藏</source>
      <translation>Show|Hide</translation>
    </message>
    <message>
      <source>软件官网</source>
      <translation>Website</translation>
    </message>
    <message>
      <source>使用教程</source>
      <translation>User guide</translation>
    </message>
    <message>
      <source>退出软件</source>
      <translation>Quit</translation>
    </message>
    <message>
      <source>澜影工坊</source>
      <translation>Lanying</translation>
    </message>
    <message>
      <source>请选择要转换的视频</source>
      <translation>Choose the videos to convert</translation>
    </message>
    <message>
      <source>请选择视频所在的文件夹</source>
      <translation>Choose the folder of the videos</translation>
    </message>
    <message>
      <source>转换</source>
      <translation>converting</translation>
    </message>
    <message>
      <source>请选择要合并的原视频１</source>
      <translation>Choose the first videos to merge</translation>
    </message>
    <message>
      <source>请选择原视频１所在的文件夹</source>
      <translation>Choose the folder of the first videos</translation>
    </message>
    <message>
      <source>合并</source>
      <translation>merging</translation>
    </message>
    <message>
      <source>请选择要合并的原视频２</source>
      <translation>Choose the second videos to merge</translation>
    </message>
    <message>
      <source>请选择原视频２所在的文件夹</source>
      <translation>Choose the folder of the second videos</translation>
    </message>
    <message>
      <source>请选择要剪辑的原视频１</source>
      <translation>Choose the videos to edit</translation>
    </message>
    <message>
      <source>请选择原视频所在的文件夹</source>
      <translation>Choose the folder of the videos</translation>
    </message>
    <message>
      <source>剪辑</source>
      <translation>editing</translation>
    </message>
    <message>
      <source>正在%1视频，请勿删除！</source>
      <translation>Videos are %1: please do not delete now.</translation>
    </message>
    <message>
      <source>正在%1视频，请勿清空！</source>
      <translation>Videos are %1: please do not clear the list now.</translation>
    </message>
    <message>
      <source>正在%1视频，请等任务结束后再修改列表！</source>
      <translation>Videos are %1: please change the list once the job has ended.</translation>
    </message>
    <message>
      <source>无法保存视频列表到 </source>
      <translation>Cannot save the video lists to </translation>
    </message>
    <message>
      <source>，程序意外退出后列表和进度无法恢复</source>
      <translation>; after a crash the lists and the progress cannot come back</translation>
    </message>
    <message>
      <source>友情提示：</source>
      <translation>Please note:</translation>
    </message>
    <message>
      <source>上次保存的视频列表已损坏，无法读取，本次从空列表开始。
原文件无法另存，请先自行备份 %1，否则下次保存列表时会覆盖它。</source>
      <translation>The saved video lists are damaged and cannot be read; this start begins with empty lists.
The file could not be set aside: back up %1 yourself, or the next save of the lists writes over it.</translation>
    </message>
    <message>
      <source>上次保存的视频列表已损坏，无法读取，本次从空列表开始。
原文件已另存为：%1</source>
      <translation>The saved video lists are damaged and cannot be read; this start begins with empty lists.
The file was set aside as: %1</translation>
    </message>
    <message>
      <source>上次的任务没有完成（已完成 %1 / %2）。是否继续？</source>
      <translation>The last batch did not end (%1 of %2 done). Carry on?</translation>
    </message>
    <message>
      <source>继续</source>
      <translation>Carry on</translation>
    </message>
    <message>
      <source>放弃</source>
      <translation>Give up</translation>
    </message>
    <message>
      <source>任务正在进行，还有 %1 个没有完成；退出会中止当前任务。
</source>
      <translation>A batch is running with %1 not done yet; quitting ends it.
</translation>
    </message>
    <message>
      <source>正在监视文件夹 %1；下次启动时继续监视。
</source>
      <translation>Watching the folder %1; the watch comes back at the next start.
</translation>
    </message>
    <message>
      <source>监视文件夹的视频正在处理，退出会中止它。
</source>
      <translation>A video of the watched folder is in work; quitting ends it.
</translation>
    </message>
    <message>
      <source>是否要退出软件？</source>
      <translation>Quit the program?</translation>
    </message>
    <message>
      <source>批量转换视频</source>
      <translation>Convert videos</translation>
    </message>
    <message>
      <source>批量合并视频</source>
      <translation>Merge videos</translation>
    </message>
    <message>
      <source>批量剪辑视频</source>
      <translation>Edit videos</translation>
    </message>
  </context>
  <context>
    <name>MergeJob</name>
    <message>
      <source>没有视频画面：</source>
      <translation>No picture: </translation>
    </message>
    <message>
      <source>无法写入 </source>
      <translation>Cannot write </translation>
    </message>
    <message>
      <source>：</source>
      <translation>: </translation>
    </message>
    <message>
      <source>视频太短，无法添加转场，已直接合并：</source>
      <translation>Too short for a transition; joined without one: </translation>
    </message>
    <message>
      <source>（新视频：</source>
      <translation> (new video: </translation>
    </message>
    <message>
      <source>）</source>
      <translation>)</translation>
    </message>
  </context>
  <context>
    <name>MergePage</name>
    <message>
      <source>添加视频</source>
      <translation>Add videos</translation>
    </message>
    <message>
      <source>添加视频文件夹</source>
      <translation>Add a folder</translation>
    </message>
    <message>
      <source>删除已选择的原视频%1地址</source>
      <translation>Delete selected (%1)</translation>
    </message>
    <message>
      <source>清空表格</source>
      <translation>Clear the list</translation>
    </message>
    <message>
      <source>全选</source>
      <translation>Select all</translation>
    </message>
    <message>
      <source>反选</source>
      <translation>Invert</translation>
    </message>
    <message>
      <source>共 0 个视频</source>
      <translation>0 videos</translation>
    </message>
    <message>
      <source>合并所有原视频１</source>
      <translation>All first videos as one</translation>
    </message>
    <message>
      <source>合并所有原视频２</source>
      <translation>All second videos as one</translation>
    </message>
    <message>
      <source>第一步：添加原视频１</source>
      <translation>Step 1: add the first videos</translation>
    </message>
    <message>
      <source>１</source>
      <translation>1</translation>
    </message>
    <message>
      <source>第二步：添加原视频２</source>
      <translation>Step 2: add the second videos</translation>
    </message>
    <message>
      <source>２</source>
      <translation>2</translation>
    </message>
    <message>
      <source>新视频（合并进度）</source>
      <translation>New videos (merge progress)</translation>
    </message>
    <message>
      <source>第三步：设置新视频</source>
      <translation>Step 3: the new videos</translation>
    </message>
    <message>
      <source>以原视频１为新标题</source>
      <translation>Name from video 1</translation>
    </message>
    <message>
      <source>以原视频２为新标题</source>
      <translation>Name from video 2</translation>
    </message>
    <message>
      <source>添加转场特效：</source>
      <translation>Transition:</translation>
    </message>
    <message>
      <source>输出方向：</source>
      <translation>Orientation:</translation>
    </message>
    <message>
      <source>跟随第一个视频：新视频和第一个视频一样大；横屏、竖屏：第一个视频方向不同时，画面转成所选方向的尺寸，视频按比例放在中间。</source>
      <translation>As the first video: the new video is as large as the first one; Landscape, Portrait: when the first video has the other shape, the picture takes the chosen shape and each video is fitted in its middle.</translation>
    </message>
    <message>
      <source>第四步：新视频保存位置</source>
      <translation>Step 4: where the new videos go</translation>
    </message>
    <message>
      <source>浏览</source>
      <translation>Browse</translation>
    </message>
    <message>
      <source>打开文件夹</source>
      <translation>Open folder</translation>
    </message>
    <message>
      <source>可生成              个新视频</source>
      <translation>Makes              new videos</translation>
    </message>
    <message>
      <source>可生成   </source>
      <translation>Makes   </translation>
    </message>
    <message>
      <source>开始合并</source>
      <translation>Start merging</translation>
    </message>
    <message>
      <source>共 %1 个视频</source>
      <translation>%1 videos</translation>
    </message>
  </context>
  <context>
    <name>MergeResultsView</name>
    <message>
      <source>序号</source>
      <translation>No.</translation>
    </message>
    <message>
      <source>新视频</source>
      <translation>New video</translation>
    </message>
    <message>
      <source>状态</source>
      <translation>Status</translation>
    </message>
    <message>
      <source>正在合并</source>
      <translation>Merging</translation>
    </message>
    <message>
      <source>正在合并 %1%</source>
      <translation>Merging %1%</translation>
    </message>
  </context>
  <context>
    <name>MergeTab</name>
    <message>
      <source>开始合并</source>
      <translation>Start merging</translation>
    </message>
    <message>
      <source>停止合并</source>
      <translation>Stop merging</translation>
    </message>
    <message>
      <source>新视频保存位置</source>
      <translation>Where the new videos go</translation>
    </message>
  </context>
  <context>
    <name>OpenPlace</name>
    <message>
      <source>还没有选择位置，没有可以打开的文件夹。</source>
      <translation>No place chosen yet: there is no folder to open.</translation>
    </message>
    <message>
      <source>找不到“%1”：它可能还没有生成，或者已被移动、删除。</source>
      <translation>&quot;%1&quot; is not there: it may not be made yet, or it was moved or deleted.</translation>
    </message>
    <message>
      <source>系统没有能打开它的程序（或者没有文件管理器）：%1
可以自己到这个位置去打开。</source>
      <translation>The system has no program to open it (or no file manager): %1
You can open that place yourself.</translation>
    </message>
    <message>
      <source>友情提示</source>
      <translation>Please note</translation>
    </message>
  </context>
  <context>
    <name>OptionTips</name>
    <message>
      <source>某种程度上提高视频画面的清晰度。</source>
      <translation>Makes the picture somewhat clearer.</translation>
    </message>
    <message>
      <source>倍速数值越大，播放速度越慢。大于1为慢速度，小于1为快速。
可以从列表中选择，也可以直接输入 0.25 到 4 之间的数值（如 1.25、0.75）。
比如：一个视频有10分钟，设置为0.5，这个视频就变成5分钟的。</source>
      <translation>The larger the factor, the slower the video plays: above 1 is slower, below 1 faster.
Choose from the list or type a value from 0.25 to 4 (such as 1.25 or 0.75).
For example, a 10-minute video set to 0.5 becomes 5 minutes long.</translation>
    </message>
    <message>
      <source>如果字幕【向右】滚动的话，建议把文字顺序颠倒一下。
如果字幕【向左】滚动的话，文字的顺序建议不要颠倒。</source>
      <translation>Text scrolling rightwards reads best reversed.
Text scrolling leftwards reads best as it is.</translation>
    </message>
    <message>
      <source>标题文字停在所选位置，用滚动字幕的字体。
时间按新视频计算（片头减时、倍速之后），结束为 0 时一直显示到结尾。</source>
      <translation>The title stays at the chosen place, in the scrolling text&apos;s font.
Times are of the new video (after the cuts and the speed); an end of 0 shows it to the end.</translation>
    </message>
    <message>
      <source>自动匹配：每个视频用它旁边同名的字幕文件（clip.srt、clip.ass、clip.vtt，其次 clip.zh.srt、clip.chs.srt、clip.简体.srt）。也可以选择一个字幕文件用于所有视频。
字幕随片头减时、播放倍速一起调整时间。UTF-8、UTF-16、GBK 编码都能读取。
ass 字幕保留它自己的样式，勾选“统一样式”时改用这里的字体、字号和颜色。</source>
      <translation>Match by name: each video takes the subtitle file of its own name beside it (clip.srt, clip.ass, clip.vtt, then clip.zh.srt, clip.chs.srt, clip.简体.srt). One file for all videos can be chosen too.
The lines follow the cuts and the speed. UTF-8, UTF-16 and GBK files are read.
An ass file keeps its own styles; &quot;Our style for all&quot; uses the font, size and colour here instead.</translation>
    </message>
    <message>
      <source>如果选择【去除视频声音】，再选择合并新的音频，新音频的音量不变，也就是替换原音频。
如果没有选择【去除视频声音】，再选择合并新的音频，新音频的音量会降低，旧声音音量不变，也就是添加背景音频。</source>
      <translation>With &quot;Remove the sound&quot; ticked, the song keeps its level and replaces the original sound.
Without it, the song goes under the original sound at a lower level: a background song.</translation>
    </message>
    <message>
      <source>将指定区域打成马赛克。建议先拿一个比较短的视频来调试水印的位置。
成功后，再批量操作相同尺寸并且相同水印位置的视频。</source>
      <translation>Blurs the given area. Try the place on a short video first,
then run the batch on videos of the same size with the logo at the same place.</translation>
    </message>
    <message>
      <source>可以添加png透明图片。
也可以添加gif动图。
位置选了某个角（或居中）时，左距和顶距就是离那个角的横向和纵向边距，尺寸不同的视频，水印都在同一个角、同样的边距。</source>
      <translation>A transparent png works.
An animated gif works too.
With a corner (or the centre) chosen, left and top are the margins from that corner, so videos of every size get the logo in the same corner at the same margins.</translation>
    </message>
    <message>
      <source>背景图片请用PS等软件设计成新视频的大小。
比如：1280*720或720*1280等视频常规尺寸
如果背景图尺寸小于原视频的话，可能导致视频变形。</source>
      <translation>Make the background picture the new video&apos;s size in a picture editor,
such as 1280*720 or 720*1280.
A background smaller than the video may distort it.</translation>
    </message>
    <message>
      <source>如果视频画面不符合裁切条件，会裁切失败！
批量裁切视频前，请选择尺寸完全一致的视频。
裁切区域超出画面的视频不会保存，状态显示“画面裁切失败”，并在日志里说明原因。</source>
      <translation>A video whose picture does not allow the crop fails!
Crop batches of videos of exactly the same size.
A video the crop goes past is not saved: its row reads &quot;Crop failed&quot; and its log says why.</translation>
    </message>
    <message>
      <source>模式一：用 H.264 按压缩力度重新编码，力度越大，文件越小，画面越不清晰。
模式二：用 H.265 按编码器默认质量重新编码（不是无损压缩），文件通常明显变小，画质接近原视频。
在“输出设置”中选了视频编码时，以输出设置为准。</source>
      <translation>Mode 1: H.264 at the chosen strength; the stronger, the smaller the file and the less clear the picture.
Mode 2: H.265 at the encoder&apos;s default quality (not lossless); files usually become much smaller with a picture close to the source.
A video encoder chosen in the output settings takes precedence.</translation>
    </message>
    <message>
      <source>自定义程序命令，老手专用，新手可以忽略本功能。
用一个ffmpeg命令，来批量完成视频剪辑工作。</source>
      <translation>Your own commands, for experienced users; newcomers can leave this alone.
One ffmpeg command does the editing for the whole batch.</translation>
    </message>
    <message>
      <source>每个新视频先测量响度，再整体调到目标响度（真峰值不超过 -1 dBTP），在合并音频和倍速之后进行，批量视频响度一致。</source>
      <translation>Each new video is measured and brought to the target loudness (true peak at most -1 dBTP), after the song and the speed change, so the batch sounds alike.</translation>
    </message>
    <message>
      <source>用Nvidia显卡解码，未必会比CPU解码更快。</source>
      <translation>Decodes on an Nvidia graphics card; not always faster than the processor.</translation>
    </message>
    <message>
      <source>只能在原视频的帧频上减少，不能增加。
比如原视频是30帧/秒，可以改成低于30帧/秒，不能改成大于30帧/秒</source>
      <translation>The frame rate can only go down from the source&apos;s, never up.
A 30 fps video can become less than 30 fps, never more.</translation>
    </message>
    <message>
      <source>在所有选项后面，压缩视频选项的前面执行。</source>
      <translation>After all the options, before the compression.</translation>
    </message>
  </context>
  <context>
    <name>OutputCheck</name>
    <message>
      <source>源文件不完整：缺少索引，文件可能没有下载或复制完</source>
      <translation>Source incomplete: its index is missing; the file may not have finished downloading or copying</translation>
    </message>
    <message>
      <source>源文件不完整：文件在中途结束</source>
      <translation>Source incomplete: the file ends part way</translation>
    </message>
    <message>
      <source>源文件不完整或已损坏，无法读取</source>
      <translation>Source incomplete or damaged; it cannot be read</translation>
    </message>
    <message>
      <source>文件不存在</source>
      <translation>No such file</translation>
    </message>
    <message>
      <source>没有读写这个文件的权限</source>
      <translation>No permission to read or write this file</translation>
    </message>
    <message>
      <source>磁盘空间不足</source>
      <translation>The disk is full</translation>
    </message>
    <message>
      <source>磁盘配额已满</source>
      <translation>The disk quota is used up</translation>
    </message>
    <message>
      <source>ffmpeg 缺少所需的编码器</source>
      <translation>ffmpeg lacks the encoder needed</translation>
    </message>
    <message>
      <source>源文件里没有所需的画面或声音</source>
      <translation>The source lacks the picture or sound needed</translation>
    </message>
    <message>
      <source>目标格式的声音编码器不支持这个采样率</source>
      <translation>The target&apos;s sound encoder does not take this sample rate</translation>
    </message>
    <message>
      <source>目标格式不能保存这种编码</source>
      <translation>The target format cannot hold this codec</translation>
    </message>
    <message>
      <source>网络地址不存在（404）</source>
      <translation>The address does not exist (404)</translation>
    </message>
    <message>
      <source>网络地址拒绝访问（403）</source>
      <translation>The address refuses access (403)</translation>
    </message>
    <message>
      <source>无法连接到网络地址</source>
      <translation>Cannot connect to the address</translation>
    </message>
    <message>
      <source>连接网络地址超时</source>
      <translation>The connection to the address timed out</translation>
    </message>
    <message>
      <source>找不到网络地址的主机</source>
      <translation>The address&apos;s host cannot be found</translation>
    </message>
    <message>
      <source>无法打开编码器：参数不被支持</source>
      <translation>Cannot open the encoder: its settings are not supported</translation>
    </message>
    <message>
      <source>无法写入输出文件的开头</source>
      <translation>Cannot write the beginning of the output file</translation>
    </message>
    <message>
      <source>源文件有损坏：ffmpeg 报告了 %1 处解码错误，损坏的画面或声音在新文件里也是坏的（第一处：%2）</source>
      <translation>The source is damaged: ffmpeg reported %1 decoding errors, and the damaged pictures or sound are damaged in the new file too (the first: %2)</translation>
    </message>
    <message>
      <source>（</source>
      <translation> (</translation>
    </message>
    <message>
      <source>）</source>
      <translation>)</translation>
    </message>
    <message>
      <source>已停止，ffmpeg 已被结束</source>
      <translation>Stopped; ffmpeg was ended</translation>
    </message>
    <message>
      <source> 不存在</source>
      <translation> does not exist</translation>
    </message>
    <message>
      <source>无法启动 </source>
      <translation>Cannot start </translation>
    </message>
    <message>
      <source>ffmpeg 被中止，文件不完整</source>
      <translation>ffmpeg was cut off; the file is incomplete</translation>
    </message>
    <message>
      <source>ffmpeg 长时间没有进展，已被结束，文件不完整</source>
      <translation>ffmpeg made no progress for a long time and was ended; the file is incomplete</translation>
    </message>
    <message>
      <source>磁盘空间不足：</source>
      <translation>The disk is full: </translation>
    </message>
    <message>
      <source>写入失败：</source>
      <translation>Writing failed: </translation>
    </message>
    <message>
      <source>ffmpeg 出错（退出码 %1）</source>
      <translation>ffmpeg failed (exit code %1)</translation>
    </message>
    <message>
      <source>没有生成输出文件</source>
      <translation>No output file was made</translation>
    </message>
    <message>
      <source>输出文件没有视频画面</source>
      <translation>The output has no picture</translation>
    </message>
    <message>
      <source>输出文件没有声音</source>
      <translation>The output has no sound</translation>
    </message>
    <message>
      <source>输出只有 %1 秒，应有 %2 秒</source>
      <translation>The output is only %1 s long; it should be %2 s</translation>
    </message>
    <message>
      <source>输出的%1只有 %2 秒，应有 %3 秒</source>
      <translation>The output&apos;s %1 is only %2 s long; it should be %3 s</translation>
    </message>
    <message>
      <source>画面</source>
      <translation>picture</translation>
    </message>
    <message>
      <source>声音</source>
      <translation>sound</translation>
    </message>
    <message>
      <source>输出的画面和声音长短不一：画面 %1 秒，声音 %2 秒</source>
      <translation>The output&apos;s picture and sound differ in length: picture %1 s, sound %2 s</translation>
    </message>
    <message>
      <source>说明：</source>
      <translation>Note: </translation>
    </message>
    <message>
      <source>原因：</source>
      <translation>Reason: </translation>
    </message>
    <message>
      <source>
命令：
</source>
      <translation>
Command:
</translation>
    </message>
    <message>
      <source>
错误信息：
</source>
      <translation>
Error lines:
</translation>
    </message>
    <message>
      <source>
输出：
</source>
      <translation>
Output:
</translation>
    </message>
    <message>
      <source>ffmpeg 被外部结束（收到信号 %1），文件不完整</source>
      <translation>ffmpeg was ended from outside (signal %1); the file is incomplete</translation>
    </message>
    <message>
      <source>输出文件的一路画面或声音没有可用的解码器</source>
      <translation>A picture or sound of the output has no decoder that can read it</translation>
    </message>
  </context>
  <context>
    <name>OutputChoices</name>
    <message>
      <source>保持子文件夹结构</source>
      <translation>Keep the sub-folders</translation>
    </message>
    <message>
      <source>从文件夹添加的视频，新文件保存到保存位置下相同的子文件夹中。</source>
      <translation>Videos added from a folder go to the same sub-folder below the save place.</translation>
    </message>
    <message>
      <source>已存在的文件：</source>
      <translation>Files already there:</translation>
    </message>
    <message>
      <source>覆盖</source>
      <translation>Replace</translation>
    </message>
    <message>
      <source>自动改名</source>
      <translation>New names</translation>
    </message>
    <message>
      <source>跳过</source>
      <translation>Skip</translation>
    </message>
    <message>
      <source>复制为命令</source>
      <translation>Copy as command</translation>
    </message>
    <message>
      <source>把这一步的任务（选项、格式、保存位置和列表中的视频）作为 lanying-cli 命令复制到剪贴板，可在脚本或服务器上运行。</source>
      <translation>Puts this tab&apos;s job (options, format, save place and the listed videos) on the clipboard as a lanying-cli command, to run in a script or on a server.</translation>
    </message>
  </context>
  <context>
    <name>OutputEncode</name>
    <message>
      <source>不知道视频的长度，无法按目标大小编码</source>
      <translation>The video&apos;s length is unknown, so it cannot be encoded to a target size</translation>
    </message>
    <message>
      <source>无法测量声音的响度</source>
      <translation>The sound&apos;s loudness cannot be measured</translation>
    </message>
    <message>
      <source>没有可用的硬件编码器（%1），已用处理器编码</source>
      <translation>No working hardware encoder (%1); encoded on the processor</translation>
    </message>
    <message>
      <source>目标大小的第一遍编码失败</source>
      <translation>The first pass of the target-size encode failed</translation>
    </message>
    <message>
      <source>文件大小 %1 MB，超过目标 %2 MB</source>
      <translation>The file is %1 MB, over the target of %2 MB</translation>
    </message>
    <message>
      <source>，已降低码率重新编码</source>
      <translation>; encoded again at a lower bitrate</translation>
    </message>
    <message>
      <source>响度不符：</source>
      <translation>Loudness not as asked: </translation>
    </message>
    <message>
      <source>声音是静音或短于 0.4 秒，无法测量响度，响度没有调整</source>
      <translation>The sound is silent or shorter than 0.4 s: its loudness cannot be measured and was not changed</translation>
    </message>
  </context>
  <context>
    <name>OutputSettings</name>
    <message>
      <source>没有显卡设备 /dev/dri/renderD128</source>
      <translation>No graphics device /dev/dri/renderD128</translation>
    </message>
    <message>
      <source>测试编码失败</source>
      <translation>The test encode failed</translation>
    </message>
    <message>
      <source>：</source>
      <translation>: </translation>
    </message>
    <message>
      <source>；</source>
      <translation>; </translation>
    </message>
    <message>
      <source>无法测量新视频的响度</source>
      <translation>The new video&apos;s loudness cannot be measured</translation>
    </message>
    <message>
      <source>响度为 %1 LUFS，目标是 %2 LUFS</source>
      <translation>The loudness is %1 LUFS; the target is %2 LUFS</translation>
    </message>
    <message>
      <source>真峰值为 %1 dBTP，超过了 %2 dBTP</source>
      <translation>The true peak is %1 dBTP, above %2 dBTP</translation>
    </message>
  </context>
  <context>
    <name>OutputSummary</name>
    <message>
      <source>恒定质量 %1</source>
      <translation>constant quality %1</translation>
    </message>
    <message>
      <source>不超过 %1 MB</source>
      <translation>at most %1 MB</translation>
    </message>
    <message>
      <source>响度 %1 LUFS</source>
      <translation>loudness %1 LUFS</translation>
    </message>
    <message>
      <source>，</source>
      <translation>, </translation>
    </message>
  </context>
  <context>
    <name>PreviewWindow</name>
    <message>
      <source>预览效果</source>
      <translation>Preview</translation>
    </message>
    <message>
      <source>原视频画面</source>
      <translation>Source</translation>
    </message>
    <message>
      <source>新视频画面</source>
      <translation>New video</translation>
    </message>
    <message>
      <source>片段位置：</source>
      <translation>Piece at:</translation>
    </message>
    <message>
      <source>刷新</source>
      <translation>Refresh</translation>
    </message>
    <message>
      <source>改了选项以后，按这里用新的选项再剪一次</source>
      <translation>After changing options, click here to edit the piece again with them</translation>
    </message>
    <message>
      <source>播放预览</source>
      <translation>Play the piece</translation>
    </message>
    <message>
      <source>关闭</source>
      <translation>Close</translation>
    </message>
    <message>
      <source>无法在程序目录里建立预览用的文件夹。</source>
      <translation>Cannot make the preview&apos;s folder in the program&apos;s folder.</translation>
    </message>
    <message>
      <source>预览：%1</source>
      <translation>Preview: %1</translation>
    </message>
    <message>
      <source>正在剪辑预览片段……</source>
      <translation>Editing the preview piece…</translation>
    </message>
    <message>
      <source>原视频 </source>
      <translation>Source </translation>
    </message>
    <message>
      <source>新视频</source>
      <translation>New video</translation>
    </message>
    <message>
      <source>预览失败（%1）：%2
命令：%3</source>
      <translation>Preview failed (%1): %2
Command: %3</translation>
    </message>
    <message>
      <source>预览：%1，新视频第 %2 秒起的 %3 秒（新视频共 %4 秒，原视频 %5 秒）</source>
      <translation>Preview: %1, %3 s from %2 s of the new video (new video %4 s, source %5 s)</translation>
    </message>
    <message>
      <source>新视频 </source>
      <translation>New video </translation>
    </message>
    <message>
      <source>没有画面</source>
      <translation>No picture</translation>
    </message>
  </context>
  <context>
    <name>ProgressArea</name>
    <message>
      <source>10.0× 剩余 00:00:00（全部 00:00:00）</source>
      <translation>10.0× left 00:00:00 (all 00:00:00)</translation>
    </message>
    <message>
      <source>（全部 </source>
      <translation> (all </translation>
    </message>
    <message>
      <source>）</source>
      <translation>)</translation>
    </message>
  </context>
  <context>
    <name>RegionEditors</name>
    <message>
      <source>温馨提示：</source>
      <translation>Please note:</translation>
    </message>
    <message>
      <source>保存设置</source>
      <translation>Save</translation>
    </message>
    <message>
      <source>智能编辑水印位置</source>
      <translation>Place the area on a frame</translation>
    </message>
    <message>
      <source>第一步：选择一个待去水印的视频</source>
      <translation>Step 1: choose a video with the logo to blur</translation>
    </message>
    <message>
      <source>第二步：设置水印的位置及大小</source>
      <translation>Step 2: place and size the area</translation>
    </message>
    <message>
      <source>水印左距：</source>
      <translation>Area left:</translation>
    </message>
    <message>
      <source>顶距：</source>
      <translation>Top:</translation>
    </message>
    <message>
      <source>宽度：</source>
      <translation>Width:</translation>
    </message>
    <message>
      <source>高度：</source>
      <translation>Height:</translation>
    </message>
    <message>
      <source>马赛克位置</source>
      <translation>Blurred area</translation>
    </message>
    <message>
      <source>马赛克的位置不能超过视频的区域</source>
      <translation>The blurred area cannot go past the picture</translation>
    </message>
    <message>
      <source>智能编辑裁切区域</source>
      <translation>Place the crop on a frame</translation>
    </message>
    <message>
      <source>第一步：选择一个待裁切的视频</source>
      <translation>Step 1: choose a video to crop</translation>
    </message>
    <message>
      <source>第二步：设置裁切区域位置及大小</source>
      <translation>Step 2: place and size the crop</translation>
    </message>
    <message>
      <source>裁切左距：</source>
      <translation>Crop left:</translation>
    </message>
    <message>
      <source>比例</source>
      <translation>Shape</translation>
    </message>
    <message>
      <source>选一个比例：画面中间放上该比例最大的裁切区域</source>
      <translation>Choose a shape: the largest crop of that shape is put in the middle of the picture</translation>
    </message>
    <message>
      <source>裁切区域超出画面</source>
      <translation>The crop goes past the picture</translation>
    </message>
    <message>
      <source>原视频宽度：%1，原视频高度：%2

裁切区域宽度：%3，裁切区域高度：%4

裁切区域左距：%5，裁切区域顶距：%6

（裁切的区域保留，区域外的删除）</source>
      <translation>Video width: %1, height: %2

Crop width: %3, height: %4

Crop left: %5, top: %6

(the crop is kept, the rest goes)</translation>
    </message>
    <message>
      <source>裁切的区域不能超过视频的区域</source>
      <translation>The crop cannot go past the picture</translation>
    </message>
    <message>
      <source>第一步：选择一个待添加水印的视频</source>
      <translation>Step 1: choose a video for the logo</translation>
    </message>
    <message>
      <source>第二步：设置水印的位置</source>
      <translation>Step 2: place the logo</translation>
    </message>
    <message>
      <source>（%）</source>
      <translation> (%)</translation>
    </message>
    <message>
      <source>横向边距%1：</source>
      <translation>Side margin%1:</translation>
    </message>
    <message>
      <source>纵向边距%1：</source>
      <translation>Top/bottom margin%1:</translation>
    </message>
    <message>
      <source>换一张水印图片</source>
      <translation>Another logo</translation>
    </message>
    <message>
      <source>图片文件 (*.jpg *.gif *.png *.jpeg)</source>
      <translation>Pictures (*.jpg *.gif *.png *.jpeg)</translation>
    </message>
    <message>
      <source>请重新选择一张有效的图片。</source>
      <translation>Please choose a picture that can be read.</translation>
    </message>
  </context>
  <context>
    <name>RunProgress</name>
    <message>
      <source>剩余 </source>
      <translation>left </translation>
    </message>
  </context>
  <context>
    <name>RunStatus</name>
    <message>
      <source>正在转换</source>
      <translation>Converting</translation>
    </message>
    <message>
      <source>转换失败</source>
      <translation>Conversion failed</translation>
    </message>
    <message>
      <source>源文件不完整</source>
      <translation>Source incomplete</translation>
    </message>
    <message>
      <source>输出编码中</source>
      <translation>Output encoding</translation>
    </message>
    <message>
      <source>输出不符合设置</source>
      <translation>Output not as asked</translation>
    </message>
    <message>
      <source>自定义命令</source>
      <translation>Your own lines</translation>
    </message>
    <message>
      <source>自定命令成功</source>
      <translation>Own lines done</translation>
    </message>
    <message>
      <source>自定命令失败</source>
      <translation>Own lines failed</translation>
    </message>
    <message>
      <source>修减片断中</source>
      <translation>Trimming</translation>
    </message>
    <message>
      <source>修减完成</source>
      <translation>Trimmed</translation>
    </message>
    <message>
      <source>修减失败</source>
      <translation>Trim failed</translation>
    </message>
    <message>
      <source>正在改帧速率</source>
      <translation>Changing frame rate</translation>
    </message>
    <message>
      <source>帧速率已改好</source>
      <translation>Frame rate changed</translation>
    </message>
    <message>
      <source>改帧速率失败</source>
      <translation>Frame rate failed</translation>
    </message>
    <message>
      <source>正在锐化视频</source>
      <translation>Sharpening</translation>
    </message>
    <message>
      <source>视频已锐化</source>
      <translation>Sharpened</translation>
    </message>
    <message>
      <source>锐化失败</source>
      <translation>Sharpen failed</translation>
    </message>
    <message>
      <source>正在去色</source>
      <translation>Removing colour</translation>
    </message>
    <message>
      <source>视频已去色</source>
      <translation>Greyed</translation>
    </message>
    <message>
      <source>去色失败</source>
      <translation>Grey failed</translation>
    </message>
    <message>
      <source>正在去声音</source>
      <translation>Removing sound</translation>
    </message>
    <message>
      <source>视频已无声</source>
      <translation>Sound removed</translation>
    </message>
    <message>
      <source>去声音失败</source>
      <translation>Sound removal failed</translation>
    </message>
    <message>
      <source>添加闪烁光晕</source>
      <translation>Adding flicker</translation>
    </message>
    <message>
      <source>闪烁光晕已加</source>
      <translation>Flicker added</translation>
    </message>
    <message>
      <source>闪烁光晕失败</source>
      <translation>Flicker failed</translation>
    </message>
    <message>
      <source>正在改成横屏</source>
      <translation>Turning landscape</translation>
    </message>
    <message>
      <source>已改成横屏</source>
      <translation>Landscape now</translation>
    </message>
    <message>
      <source>改横屏失败</source>
      <translation>Landscape failed</translation>
    </message>
    <message>
      <source>正在改成竖屏</source>
      <translation>Turning portrait</translation>
    </message>
    <message>
      <source>已改成竖屏</source>
      <translation>Portrait now</translation>
    </message>
    <message>
      <source>改竖屏失败</source>
      <translation>Portrait failed</translation>
    </message>
    <message>
      <source>正在水平翻转</source>
      <translation>Flipping left-right</translation>
    </message>
    <message>
      <source>已水平翻转</source>
      <translation>Flipped left-right</translation>
    </message>
    <message>
      <source>水平翻转失败</source>
      <translation>Flip failed</translation>
    </message>
    <message>
      <source>正在垂直翻转</source>
      <translation>Flipping upside down</translation>
    </message>
    <message>
      <source>已垂直翻转</source>
      <translation>Flipped upside down</translation>
    </message>
    <message>
      <source>垂直翻转失败</source>
      <translation>Flip failed</translation>
    </message>
    <message>
      <source>顺时转90度</source>
      <translation>Turning right</translation>
    </message>
    <message>
      <source>已顺时转90度</source>
      <translation>Turned right</translation>
    </message>
    <message>
      <source>顺时转90度失败</source>
      <translation>Turn right failed</translation>
    </message>
    <message>
      <source>逆时转90度</source>
      <translation>Turning left</translation>
    </message>
    <message>
      <source>已逆时转90度</source>
      <translation>Turned left</translation>
    </message>
    <message>
      <source>逆时转90度失败</source>
      <translation>Turn left failed</translation>
    </message>
    <message>
      <source>添加随机转场</source>
      <translation>Adding transition</translation>
    </message>
    <message>
      <source>随机转场已加</source>
      <translation>Transition added</translation>
    </message>
    <message>
      <source>随机转场失败</source>
      <translation>Transition failed</translation>
    </message>
    <message>
      <source>添加渐入效果</source>
      <translation>Adding fade in</translation>
    </message>
    <message>
      <source>已添加渐入</source>
      <translation>Fade in added</translation>
    </message>
    <message>
      <source>渐入效果失败</source>
      <translation>Fade in failed</translation>
    </message>
    <message>
      <source>添加色彩变幻</source>
      <translation>Adding colour cycle</translation>
    </message>
    <message>
      <source>色彩变幻已加</source>
      <translation>Colour cycle added</translation>
    </message>
    <message>
      <source>色彩变幻失败</source>
      <translation>Colour cycle failed</translation>
    </message>
    <message>
      <source>添加光晕效果</source>
      <translation>Adding vignette</translation>
    </message>
    <message>
      <source>已添加光晕</source>
      <translation>Vignette added</translation>
    </message>
    <message>
      <source>光晕效果失败</source>
      <translation>Vignette failed</translation>
    </message>
    <message>
      <source>改播放倍速</source>
      <translation>Changing speed</translation>
    </message>
    <message>
      <source>播放倍速已改</source>
      <translation>Speed changed</translation>
    </message>
    <message>
      <source>倍速失败</source>
      <translation>Speed failed</translation>
    </message>
    <message>
      <source>改音频采样率</source>
      <translation>Changing sample rate</translation>
    </message>
    <message>
      <source>音频采样已改</source>
      <translation>Sample rate changed</translation>
    </message>
    <message>
      <source>音频采样失败</source>
      <translation>Sample rate failed</translation>
    </message>
    <message>
      <source>正在添加字幕</source>
      <translation>Adding text</translation>
    </message>
    <message>
      <source>添加字幕成功</source>
      <translation>Text added</translation>
    </message>
    <message>
      <source>添加字幕失败</source>
      <translation>Text failed</translation>
    </message>
    <message>
      <source>正在添加固定文字</source>
      <translation>Adding title</translation>
    </message>
    <message>
      <source>固定文字已加</source>
      <translation>Title added</translation>
    </message>
    <message>
      <source>固定文字失败</source>
      <translation>Title failed</translation>
    </message>
    <message>
      <source>正在合并音频</source>
      <translation>Adding song</translation>
    </message>
    <message>
      <source>已合并音频</source>
      <translation>Song added</translation>
    </message>
    <message>
      <source>合并音频失败</source>
      <translation>Song failed</translation>
    </message>
    <message>
      <source>正在去水印</source>
      <translation>Blurring logo</translation>
    </message>
    <message>
      <source>已去水印</source>
      <translation>Logo blurred</translation>
    </message>
    <message>
      <source>去水印失败</source>
      <translation>Blur failed</translation>
    </message>
    <message>
      <source>添加图片水印</source>
      <translation>Adding logo</translation>
    </message>
    <message>
      <source>已加图片水印</source>
      <translation>Logo added</translation>
    </message>
    <message>
      <source>图片水印失败</source>
      <translation>Logo failed</translation>
    </message>
    <message>
      <source>添加上下图片</source>
      <translation>Adding pictures</translation>
    </message>
    <message>
      <source>上下图片已加</source>
      <translation>Pictures added</translation>
    </message>
    <message>
      <source>上下图片失败</source>
      <translation>Pictures failed</translation>
    </message>
    <message>
      <source>正在改尺寸</source>
      <translation>Resizing</translation>
    </message>
    <message>
      <source>尺寸已改</source>
      <translation>Resized</translation>
    </message>
    <message>
      <source>改尺寸失败</source>
      <translation>Resize failed</translation>
    </message>
    <message>
      <source>添加背景图片</source>
      <translation>Adding background</translation>
    </message>
    <message>
      <source>背景图片已加</source>
      <translation>Background added</translation>
    </message>
    <message>
      <source>背景图片失败</source>
      <translation>Background failed</translation>
    </message>
    <message>
      <source>正在裁切画面</source>
      <translation>Cropping</translation>
    </message>
    <message>
      <source>画面已裁切</source>
      <translation>Cropped</translation>
    </message>
    <message>
      <source>画面裁切失败</source>
      <translation>Crop failed</translation>
    </message>
    <message>
      <source>正在虚化背景</source>
      <translation>Blurring border</translation>
    </message>
    <message>
      <source>背景已虚化</source>
      <translation>Border blurred</translation>
    </message>
    <message>
      <source>虚化背景失败</source>
      <translation>Border failed</translation>
    </message>
    <message>
      <source>正在添加字幕文件</source>
      <translation>Adding subtitles</translation>
    </message>
    <message>
      <source>字幕文件已添加</source>
      <translation>Subtitles added</translation>
    </message>
    <message>
      <source>添加字幕文件失败</source>
      <translation>Subtitles failed</translation>
    </message>
    <message>
      <source>正在转码</source>
      <translation>Transcoding</translation>
    </message>
    <message>
      <source>转码成功</source>
      <translation>Transcoded</translation>
    </message>
    <message>
      <source>转码失败</source>
      <translation>Transcode failed</translation>
    </message>
    <message>
      <source>正在保存</source>
      <translation>Saving</translation>
    </message>
    <message>
      <source>压缩并保存中</source>
      <translation>Compressing</translation>
    </message>
    <message>
      <source>&gt;任务完成&lt;</source>
      <translation>&gt;Done&lt;</translation>
    </message>
    <message>
      <source>保存失败</source>
      <translation>Save failed</translation>
    </message>
    <message>
      <source>一次编码中</source>
      <translation>One encode</translation>
    </message>
    <message>
      <source>缺少字幕文件</source>
      <translation>No subtitle file</translation>
    </message>
    <message>
      <source>字幕文件无法读取</source>
      <translation>Subtitles unreadable</translation>
    </message>
    <message>
      <source>合并失败</source>
      <translation>Merge failed</translation>
    </message>
    <message>
      <source>任务完成</source>
      <translation>Done</translation>
    </message>
    <message>
      <source>输入输出错误</source>
      <translation>Input/output error</translation>
    </message>
    <message>
      <source>文件不存在</source>
      <translation>No such file</translation>
    </message>
    <message>
      <source>正常运行</source>
      <translation>Running</translation>
    </message>
    <message>
      <source>已停止</source>
      <translation>Stopped</translation>
    </message>
    <message>
      <source>完成（源文件有损坏）</source>
      <translation>Done (source damaged)</translation>
    </message>
    <message>
      <source>已跳过</source>
      <translation>Skipped</translation>
    </message>
    <message>
      <source>文件是空的</source>
      <translation>The file is empty</translation>
    </message>
    <message>
      <source>不是视频文件</source>
      <translation>Not a video file</translation>
    </message>
    <message>
      <source>未找到 ffmpeg</source>
      <translation>ffmpeg not found</translation>
    </message>
    <message>
      <source>正在检查</source>
      <translation>Checking</translation>
    </message>
    <message>
      <source>文件名不是 UTF-8 编码</source>
      <translation>File name not UTF-8</translation>
    </message>
  </context>
  <context>
    <name>SourceListView</name>
    <message>
      <source>序号</source>
      <translation>No.</translation>
    </message>
    <message>
      <source>原视频地址</source>
      <translation>Source video</translation>
    </message>
    <message>
      <source>状态</source>
      <translation>Status</translation>
    </message>
    <message>
      <source>原视频１的地址</source>
      <translation>First video</translation>
    </message>
    <message>
      <source>视频时长</source>
      <translation>Length</translation>
    </message>
    <message>
      <source>原视频２的地址</source>
      <translation>Second video</translation>
    </message>
    <message>
      <source>时长</source>
      <translation>Length</translation>
    </message>
    <message>
      <source>正在处理和已处理的视频不能移动</source>
      <translation>Videos in work or done cannot move</translation>
    </message>
    <message>
      <source>友情提示</source>
      <translation>Please note</translation>
    </message>
    <message>
      <source>跳过了 %1 个已在列表中的视频。</source>
      <translation>Skipped %1 videos already in the list.</translation>
    </message>
    <message>
      <source>正在处理和已处理的视频不能删除</source>
      <translation>Videos in work or done cannot be deleted</translation>
    </message>
    <message>
      <source>播放原视频</source>
      <translation>Play the source</translation>
    </message>
    <message>
      <source>打开原视频文件夹</source>
      <translation>Open its folder</translation>
    </message>
    <message>
      <source>删除已选择</source>
      <translation>Delete selected</translation>
    </message>
    <message>
      <source>清空表格</source>
      <translation>Clear the list</translation>
    </message>
    <message>
      <source>上移</source>
      <translation>Move up</translation>
    </message>
    <message>
      <source>下移</source>
      <translation>Move down</translation>
    </message>
    <message>
      <source>移到最前</source>
      <translation>Move to the front</translation>
    </message>
    <message>
      <source>查看日志</source>
      <translation>Show the log</translation>
    </message>
  </context>
  <context>
    <name>SubtitleFiles</name>
    <message>
      <source>时间格式无法识别</source>
      <translation>The times cannot be read</translation>
    </message>
    <message>
      <source>没有字幕行</source>
      <translation>No subtitle lines</translation>
    </message>
    <message>
      <source>[Events] 缺少有效的 Format 行</source>
      <translation>[Events] lacks a valid Format line</translation>
    </message>
    <message>
      <source>不是 srt、ass 或 vtt 字幕文件</source>
      <translation>Not an srt, ass or vtt subtitle file</translation>
    </message>
    <message>
      <source>无法打开（%1）</source>
      <translation>Cannot open it (%1)</translation>
    </message>
    <message>
      <source>文件太大，不像字幕文件</source>
      <translation>Too large for a subtitle file</translation>
    </message>
    <message>
      <source>不是文本文件</source>
      <translation>Not a text file</translation>
    </message>
    <message>
      <source>%1 格式不能保存字幕轨：请选择 mp4、mov 或 mkv，或把字幕方式改为“烧录到画面”。</source>
      <translation>The %1 format cannot hold a subtitle track: choose mp4, mov or mkv, or set the subtitle mode to &quot;Burn into the picture&quot;.</translation>
    </message>
    <message>
      <source>字幕文件编码无法识别</source>
      <translation>The subtitle file&apos;s encoding cannot be told</translation>
    </message>
    <message>
      <source>字幕文件有 %1 个无法识别的字节，已略去</source>
      <translation>The subtitle file has %1 bytes no encoding reads; left out</translation>
    </message>
    <message>
      <source>字幕文件第 %1 行有 %2 个无法识别的字节，已替换</source>
      <translation>Line %1 of the subtitle file has %2 bytes no encoding reads; replaced</translation>
    </message>
    <message>
      <source>字幕文件第 %1 行字幕的时间无法识别，已跳过</source>
      <translation>The times on line %1 of the subtitle file cannot be read: that line was left out</translation>
    </message>
  </context>
  <context>
    <name>Transitions</name>
    <message>
      <source>渐变渐入</source>
      <translation>Fade</translation>
    </message>
    <message>
      <source>渐黑切换</source>
      <translation>Fade black</translation>
    </message>
    <message>
      <source>渐白切换</source>
      <translation>Fade white</translation>
    </message>
    <message>
      <source>溶入切换</source>
      <translation>Distance</translation>
    </message>
    <message>
      <source>向左擦入</source>
      <translation>Wipe left</translation>
    </message>
    <message>
      <source>向右擦入</source>
      <translation>Wipe right</translation>
    </message>
    <message>
      <source>向上擦入</source>
      <translation>Wipe up</translation>
    </message>
    <message>
      <source>向下擦入</source>
      <translation>Wipe down</translation>
    </message>
    <message>
      <source>向左滑动</source>
      <translation>Slide left</translation>
    </message>
    <message>
      <source>向右滑动</source>
      <translation>Slide right</translation>
    </message>
    <message>
      <source>向上滑动</source>
      <translation>Slide up</translation>
    </message>
    <message>
      <source>向下滑动</source>
      <translation>Slide down</translation>
    </message>
    <message>
      <source>向左渐入</source>
      <translation>Smooth left</translation>
    </message>
    <message>
      <source>向右渐入</source>
      <translation>Smooth right</translation>
    </message>
    <message>
      <source>向上渐入</source>
      <translation>Smooth up</translation>
    </message>
    <message>
      <source>向下渐入</source>
      <translation>Smooth down</translation>
    </message>
    <message>
      <source>圆形扩展</source>
      <translation>Circle crop</translation>
    </message>
    <message>
      <source>方形扩展</source>
      <translation>Rectangle crop</translation>
    </message>
    <message>
      <source>圆形渐入</source>
      <translation>Circle close</translation>
    </message>
    <message>
      <source>圆形渐出</source>
      <translation>Circle open</translation>
    </message>
    <message>
      <source>水平渐入</source>
      <translation>Horiz. close</translation>
    </message>
    <message>
      <source>水平渐出</source>
      <translation>Horiz. open</translation>
    </message>
    <message>
      <source>垂直渐入</source>
      <translation>Vertical close</translation>
    </message>
    <message>
      <source>垂直渐出</source>
      <translation>Vertical open</translation>
    </message>
    <message>
      <source>右上渐入</source>
      <translation>Diagonal BL</translation>
    </message>
    <message>
      <source>左上渐入</source>
      <translation>Diagonal BR</translation>
    </message>
    <message>
      <source>右下渐入</source>
      <translation>Diagonal TL</translation>
    </message>
    <message>
      <source>左下渐入</source>
      <translation>Diagonal TR</translation>
    </message>
    <message>
      <source>溶解切换</source>
      <translation>Dissolve</translation>
    </message>
    <message>
      <source>像素化</source>
      <translation>Pixelize</translation>
    </message>
    <message>
      <source>指针效果</source>
      <translation>Radial</translation>
    </message>
  </context>
  <context>
    <name>WatchPolicy</name>
    <message>
      <source>磁盘空间不足，稍后（或下次启动监视时）再试</source>
      <translation>the disk is full; tried again later (or when the watch starts next)</translation>
    </message>
    <message>
      <source>无法放回，它在 %1</source>
      <translation>cannot be put back; it is at %1</translation>
    </message>
    <message>
      <source>已放回为 %1</source>
      <translation>put back as %1</translation>
    </message>
    <message>
      <source>源文件在处理时改变了，稍后按新文件重做</source>
      <translation>the source changed while it was worked on; it is done again as the new file</translation>
    </message>
    <message>
      <source>源文件有损坏，新文件可能不完整：源文件保留，未删除或移走</source>
      <translation>the source is damaged and the new file may be incomplete: the source stays, neither deleted nor moved</translation>
    </message>
    <message>
      <source>无法删除</source>
      <translation>cannot be deleted</translation>
    </message>
    <message>
      <source>无法移到 %1，已留在原处</source>
      <translation>cannot be moved to %1; left where it was</translation>
    </message>
  </context>
  <context>
    <name>Workspace</name>
    <message>
      <source>保存位置有同名的源文件，源文件不会被覆盖，结果保存为 </source>
      <translation>A source of the same name is in the save place; it is not replaced, the result is saved as </translation>
    </message>
    <message>
      <source>保存位置已有另一个视频做成的同名文件，它不会被覆盖，结果保存为 </source>
      <translation>The save place has a file of the same name made from another video; it is not replaced, the result is saved as </translation>
    </message>
    <message>
      <source>；</source>
      <translation>; </translation>
    </message>
    <message>
      <source> 已被另一个任务的结果占用，结果保存为 </source>
      <translation> is taken by the result of another job; the result is saved as </translation>
    </message>
  </context>
</TS>
