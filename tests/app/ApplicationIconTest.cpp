// The program's icon: compiled into the program in every size, and the committed renderings that the
// desktop's icon theme installs, each of the size its folder names.
#include "app/ApplicationIcon.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// True when some pixel is drawn: a rendering of a wrong or empty SVG is a transparent square.
bool hasOpaquePixel(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) == 255)
                return true;
    return false;
}

TEST(ApplicationIconTest, EverySizeIsCompiledInAndDrawsAtItsOwnSize)
{
    const QIcon icon = applicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> available = icon.availableSizes();
    for (const int size : applicationIconSizes()) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(available.contains(QSize(size, size)));
        // Read from the resources directly: a size whose file is missing would still get a scaled pixmap
        // from the icon.
        const QImage image(QStringLiteral(":/icons/talvane99-%1.png").arg(size));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_TRUE(hasOpaquePixel(image));
        EXPECT_EQ(icon.pixmap(QSize(size, size)).size(), QSize(size, size));
    }
}

TEST(ApplicationIconTest, EachCommittedRenderingHasTheSizeOfItsFolder)
{
    const QDir hicolor(QStringLiteral(TALVANE_ICONS_DIR "/hicolor"));
    ASSERT_TRUE(hicolor.exists());
    static const QRegularExpression folderName(QStringLiteral("^(\\d+)x(\\d+)$"));
    QList<int> found;
    for (const QString &folder : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        SCOPED_TRACE(folder.toStdString());
        const QRegularExpressionMatch match = folderName.match(folder);
        ASSERT_TRUE(match.hasMatch());
        const QImage image(hicolor.filePath(folder + QStringLiteral("/apps/talvane99.png")));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(match.captured(1).toInt(), match.captured(2).toInt()));
        found.append(match.captured(1).toInt());
    }
    // The theme's folders and the program's sizes are the same list: a size rendered but not compiled in,
    // or compiled in from a rendering that is not installed, shows here.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, applicationIconSizes());
}

} // namespace
} // namespace talvane
