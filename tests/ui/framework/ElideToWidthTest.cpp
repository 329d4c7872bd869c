/*
 * Checks ElideToWidth by measuring: each sample text is shortened with the dialog font's metrics,
 * and the advance of the result must not exceed the width asked for. A text that already fits must
 * come back unchanged; a longer one must carry the ellipsis and keep the end or ends that its
 * elide mode leaves standing. A second test covers widths too narrow for the ellipsis itself,
 * where the result is empty.
 */
#include <QFontMetrics>
#include <QString>

#include "ui/framework/CFontHelper.h"
#include "ui/framework/ElideToWidth.h"
#include "ui/kit/GuiTest.h"

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

QString Repeated(const char* piece, int times) {
    return QString::fromUtf8(piece).repeated(times);
}

class ElideToWidthTest : public GuiTest {};

// Runs of "fi", "fl" and "effi" are the texts Qt's own shortening leaves too wide in the
// dialog font; the others are there so that every kind of text is seen to fit too.
TEST_F(ElideToWidthTest, EveryTextFitsItsWidthWholeOrShortenedWhereTheModeSays) {
    const QString texts[] = {
        QStringLiteral("/tmp/page-Ab3xYz/") + Repeated("effi", 40) + QStringLiteral("/station.cnf"),
        QStringLiteral("/home/user/") + Repeated("fl", 70) + QStringLiteral("/station.cnf"),
        QStringLiteral("/home/user/") + Repeated("fi", 70) + QStringLiteral("/station.cnf"),
        QStringLiteral("/tmp/") + Repeated("f", 120) + QStringLiteral("/station.cnf"),
        QStringLiteral("/home/user/") + Repeated("設定ファイル保存先", 8) + QStringLiteral("/station.cnf"),
        QStringLiteral("/home/user/") + Repeated("配置文件导出目录", 8) + QStringLiteral("/station.cnf"),
        QStringLiteral("/home/user/Station settings backup (line 3, cell 7)/station.cnf"),
        Repeated("W", 60),
        Repeated("l", 150),
        QStringLiteral("short"),
    };
    const QFontMetrics metrics(CFontHelper::DialogFont());
    for (const Qt::TextElideMode mode : {Qt::ElideMiddle, Qt::ElideRight, Qt::ElideLeft}) {
        for (const QString& text : texts) {
            // The pairs 199/200 and 346/347 lie one pixel apart, so both sides of such a step are
            // measured.
            for (const int width : {40, 120, 199, 200, 346, 347, 500}) {
                const QString shown = ElideToWidth(metrics, text, mode, width);
                const std::string trace = "mode " + std::to_string(mode) + ", width " + std::to_string(width) +
                                          ": " + shown.toStdString();
                EXPECT_LE(metrics.horizontalAdvance(shown), width) << trace;
                // A text exactly as wide as the limit counts as fitting and gets no ellipsis; the
                // checks below are for wider texts.
                if (metrics.horizontalAdvance(text) <= width) {
                    EXPECT_EQ(shown, text) << trace;
                    continue;
                }
                EXPECT_TRUE(shown.contains(kEllipsis)) << trace;
                // Left shortening drops the front, so the first character is not checked for it;
                // ElideMiddle goes through both this check and the next.
                if (mode != Qt::ElideLeft) {
                    EXPECT_TRUE(shown.startsWith(text.left(1))) << trace;
                }
                if (mode != Qt::ElideRight) {
                    EXPECT_TRUE(shown.endsWith(text.right(1))) << trace;
                }
            }
        }
    }
}

TEST_F(ElideToWidthTest, NothingWhenNotEvenTheEllipsisFits) {
    const QFontMetrics metrics(CFontHelper::DialogFont());
    const QString text = Repeated("effi", 10);
    EXPECT_EQ(ElideToWidth(metrics, text, Qt::ElideMiddle, 0), QString());
    // One pixel less than the ellipsis needs is the widest width that must still give nothing.
    EXPECT_EQ(ElideToWidth(metrics, text, Qt::ElideRight, metrics.horizontalAdvance(kEllipsis) - 1), QString());
    EXPECT_EQ(ElideToWidth(metrics, QString(), Qt::ElideRight, 0), QString());
}

}  // namespace
