/*
 * Registers a process-wide offscreen application environment before any test runs, and implements
 * the shared helpers. The text measurer's widths depend only on how many characters a string has
 * and their code range. Member builds a record from a few strings. ShowsColour searches an image
 * region for a colour within a tolerance.
 */
#include "BoardsTestSupport.h"

#include "support/OffscreenApplication.h"

#include <QColor>
#include <cstdlib>

namespace {
[[maybe_unused]] const auto* const kApp =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_boards"));
}

float TFixedMeasurer::Width(const QFont&, const QString& text) const {
    float w = 0;
    // Code points from 0x2E80 up count as wide, so "甲A" measures 12.4 + 7.4 = 19.8 and an empty
    // string measures 0.
    for (QChar c : text)
        w += c.unicode() >= 0x2E80 ? 12.4f : 7.4f;
    return w;
}

float TFixedMeasurer::Height(const QFont&, const QString&) const {
    return 15.6f;
}

std::unique_ptr<TBKStock> Member(const QString& id, const QString& name, const QString& updown,
                                 const QString& price, const QString& last) {
    auto rec = std::make_unique<TBKStock>();
    rec->id = id;
    rec->StockID = id;
    // StockCode drops the two-letter market prefix, so "sz000001" gives "000001".
    rec->StockCode = id.mid(2);
    rec->StockName = name;
    rec->UpDown = updown;
    rec->CurPrice = price;
    rec->YesterdayLastPrice = last;
    return rec;
}

bool ShowsColour(const QImage& image, const QRect& area, QRgb rgb, int tolerance) {
    const QRect box = area.intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
            // Pixels with alpha below 60 are skipped before the comparison, so nearly transparent
            // pixels never count as a match.
            if (c.alpha() < 60)
                continue;
            if (std::abs(c.red() - qRed(rgb)) <= tolerance &&
                std::abs(c.green() - qGreen(rgb)) <= tolerance &&
                std::abs(c.blue() - qBlue(rgb)) <= tolerance)
                return true;
        }
    return false;
}
