/*
 * Fills in the English and the Chinese contents of the RS-232 code page. Both have the same ten
 * tables in the same order: pictures 0 to 3 describe the frame and its bytes, 4 to 8 list the
 * command frames in pairs, and 9 gives the serial settings. The gap texts at 0, 4 and 9 head those
 * three sections. Only the wording and the vertical positions differ, and ProtocolCodePage lays
 * out whichever result it is given.
 */
#include "dialogs/rs232/CodePageContent.h"

namespace {

// Frame bytes of one command byte: start, address, command, data, end.
QString FrameText(int command) {
    // The command is written in uppercase hex in the frame's fourth place; for example, 0x41 gives
    // "7B 7D ID 41 D1 D2 D3 7D 7B".
    return QStringLiteral("7B 7D ID %1 D1 D2 D3 7D 7B").arg(QString::number(command, 16).toUpper());
}

QString CommandText(int command) {
    // For example, 0x4A gives "0x4A"; numbers at or above 0x10 need no padding.
    return QStringLiteral("0x") + QString::number(command, 16).toUpper();
}

// Pictures 5 to 9 list the ten command bytes, two to a picture.
void AddCommandPictures(CodePageContent& page, const QString& title, const QStringList& head,
                        const QString& meaning) {
    // k runs from 0 to 4, so first is 0x41, 0x43, 0x45, 0x47 and 0x49. The pairs run up to (0x49,
    // 0x4A) and fill picture indices 4 to 8. The title must carry both %1 and %2.
    for (int k = 0; k < 5; ++k) {
        const int first = 0x41 + 2 * k;
        CodeTable& table = page.pictures[static_cast<size_t>(4 + k)];
        table.title = title.arg(CommandText(first), CommandText(first + 1));
        table.headRow = true;
        // Weights 2:5:5 give the CMD column two twelfths of the width.
        table.columnWeights = {2, 5, 5};
        table.rows = {head,
                      {CommandText(first), FrameText(first), meaning},
                      {CommandText(first + 1), FrameText(first + 1), meaning}};
    }
}

} // namespace

CodePageContent EnglishCodePage() {
    CodePageContent page;
    page.caption = QStringLiteral("RS232 Protocal Code");
    // Each top lies below the previous picture's bottom, and that gap is where the label draws its
    // text. For example, 72 + 113 = 185 leaves 23 px above picture 1, and 508 + 68 = 576 leaves 72
    // px above picture 4 for its two-line block.
    page.tops = {72, 208, 363, 508, 648, 792, 940, 1145, 1294, 1427};
    page.heights = {113, 81, 70, 68, 99, 99, 99, 80, 98, 93};

    // Drawn in the band from the label's top down to picture 0.
    page.gapTexts[0] =
        QStringLiteral("<b style='font-size:15px'>RS-232 control codes</b><br>"
                       "For controllers other than this editor. The editor itself never sends these frames.");
    page.gapTexts[4] = QStringLiteral(
        "<b>The ten command frames</b><br>"
        "This page gives the frame and the command bytes only. What each command does and what its "
        "three data bytes mean is defined by the processor's maker and is not documented here.");
    page.gapTexts[9] = QStringLiteral("<b>Serial port settings</b>");

    // Fields in CodeTable order: title, rows, headRow, columnWeights. The empty weights give all
    // ten columns equal widths.
    page.pictures[0] = {
        QStringLiteral("Control frame: 9 bytes, sent from left to right"),
        {{QStringLiteral("Byte"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
          QStringLiteral("8"), QStringLiteral("9")},
         {QStringLiteral("Value"), QStringLiteral("0x7B"), QStringLiteral("0x7D"), QStringLiteral("ID"),
          QStringLiteral("CMD"), QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3"),
          QStringLiteral("0x7D"), QStringLiteral("0x7B")},
         {QStringLiteral("Part"), QStringLiteral("Start"), QStringLiteral("Start"), QStringLiteral("Address"),
          QStringLiteral("Command"), QStringLiteral("Data"), QStringLiteral("Data"), QStringLiteral("Data"),
          QStringLiteral("End"), QStringLiteral("End")}},
        true,
        {}};
    // With weights 1 and 3, the name column takes a quarter of the width.
    page.pictures[1] = {
        QStringLiteral("Address byte (ID)"),
        {{QStringLiteral("Range"), QStringLiteral("1 to 254 (0x01 to 0xFE)")},
         {QStringLiteral("Meaning"), QStringLiteral("the device ID of the processor addressed")}},
        false,
        {1, 3}};
    page.pictures[2] = {QStringLiteral("Command byte (CMD)"),
                        {{QStringLiteral("Range"), QStringLiteral("0x41 to 0x4A: ten commands")}},
                        false,
                        {1, 3}};
    page.pictures[3] = {
        QStringLiteral("Data bytes (D1, D2, D3)"),
        {{QStringLiteral("Meaning"), QStringLiteral("defined for each command by the processor's maker")}},
        false,
        {1, 3}};
    AddCommandPictures(page, QStringLiteral("Command frames %1 and %2"),
                       {QStringLiteral("CMD"), QStringLiteral("Frame (hex)"), QStringLiteral("Meaning")},
                       QStringLiteral("see the processor maker's documents"));
    // There are two name and value pairs per row. The painter shades and bolds only column 0, so
    // the names in column 2 are drawn like values.
    page.pictures[9] = {
        QStringLiteral("Serial port"),
        {{QStringLiteral("Baud rate"), QStringLiteral("115200"), QStringLiteral("Data bits"),
          QStringLiteral("8")},
         {QStringLiteral("Parity"), QStringLiteral("none"), QStringLiteral("Stop bits"), QStringLiteral("1")},
         {QStringLiteral("Between frames"), QStringLiteral("at least 20 ms"), QStringLiteral("Device ID"),
          QStringLiteral("1 by default")}},
        false,
        {3, 3, 3, 3}};
    return page;
}

CodePageContent ChineseCodePage() {
    CodePageContent page;
    page.caption = QStringLiteral("232通讯协议控制代码");
    // These tops are 6 px lower than the English ones for pictures 0 to 8 and 8 px lower for
    // picture 9. The heights are the same.
    page.tops = {78, 214, 369, 514, 654, 798, 946, 1151, 1300, 1435};
    page.heights = {113, 81, 70, 68, 99, 99, 99, 80, 98, 93};

    page.gapTexts[0] = QStringLiteral("<b style='font-size:15px'>RS-232 控制代码</b><br>"
                                      "供本软件以外的控制设备使用，本软件自身不发送这些数据帧。");
    page.gapTexts[4] = QStringLiteral("<b>十个命令帧</b><br>"
                                      "本页只给出数据帧的格式和命令字节。各命令的作用及其三个数据字节的含义"
                                      "由处理器厂家规定，本页不作说明。");
    page.gapTexts[9] = QStringLiteral("<b>串口设置</b>");

    page.pictures[0] = {
        QStringLiteral("控制帧：共 9 字节，从左至右依次发送"),
        {{QStringLiteral("字节"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
          QStringLiteral("8"), QStringLiteral("9")},
         {QStringLiteral("数值"), QStringLiteral("0x7B"), QStringLiteral("0x7D"), QStringLiteral("ID"),
          QStringLiteral("CMD"), QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3"),
          QStringLiteral("0x7D"), QStringLiteral("0x7B")},
         {QStringLiteral("含义"), QStringLiteral("帧头"), QStringLiteral("帧头"), QStringLiteral("地址"),
          QStringLiteral("命令"), QStringLiteral("数据"), QStringLiteral("数据"), QStringLiteral("数据"),
          QStringLiteral("帧尾"), QStringLiteral("帧尾")}},
        true,
        {}};
    page.pictures[1] = {QStringLiteral("地址字节 (ID)"),
                        {{QStringLiteral("范围"), QStringLiteral("1 至 254 (0x01 至 0xFE)")},
                         {QStringLiteral("含义"), QStringLiteral("被控处理器的设备 ID")}},
                        false,
                        {1, 3}};
    page.pictures[2] = {QStringLiteral("命令字节 (CMD)"),
                        {{QStringLiteral("范围"), QStringLiteral("0x41 至 0x4A：共十个命令")}},
                        false,
                        {1, 3}};
    page.pictures[3] = {QStringLiteral("数据字节 (D1, D2, D3)"),
                        {{QStringLiteral("含义"), QStringLiteral("由处理器厂家按命令分别规定")}},
                        false,
                        {1, 3}};
    // The Chinese title also carries %1 and %2 for the two command bytes.
    AddCommandPictures(page, QStringLiteral("命令帧 %1、%2"),
                       {QStringLiteral("命令"), QStringLiteral("数据帧 (十六进制)"), QStringLiteral("含义")},
                       QStringLiteral("见处理器厂家资料"));
    page.pictures[9] = {
        QStringLiteral("串口参数"),
        {{QStringLiteral("波特率"), QStringLiteral("115200"), QStringLiteral("数据位"), QStringLiteral("8")},
         {QStringLiteral("校验"), QStringLiteral("无"), QStringLiteral("停止位"), QStringLiteral("1")},
         {QStringLiteral("帧间隔"), QStringLiteral("至少 20 ms"), QStringLiteral("设备 ID"),
          QStringLiteral("默认为 1")}},
        false,
        {3, 3, 3, 3}};
    return page;
}
