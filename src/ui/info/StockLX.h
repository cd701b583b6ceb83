#pragma once
// The related-stocks window TFStockLX ("个股相关联想"): one security's quote
// figures, the sectors it belongs to with their changes and leading
// securities, and up to ten related securities. The quote comes from the
// watch list, or from a one-shot look-up on a worker when the watch list
// lacks the security; a look-up that fails (or finds no such security) is
// asked again later, at growing intervals while the window is visible, and
// the lists wait for the quote. The two lists come on workers of their own. Every
// load has a generation and replies of an older one are dropped; a load of
// a different security clears both lists and images first. The two lists
// are drawn only while the window is shown; hidden, it keeps the lists and
// drops their pictures.

#include "core/boards/DataRec.h"
#include "core/cycle/IdleRequestWorker.h"
#include "core/info/StockSurveyReplies.h"
#include "ui/base/Bas.h"

#include <QImage>
#include <QMap>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class TLXImage;
class TStockRec;
class TTextMeasurer;

class TFStockLX : public TFBas {
    Q_OBJECT
public:
    // openSector shows a sector's members (a double-click on a sector box);
    // text is measured with `measurer`, the font engine when none is given.
    explicit TFStockLX(std::function<void(const QString& code, const QString& name)> openSector = {},
                       std::shared_ptr<const TTextMeasurer> measurer = nullptr);
    ~TFStockLX() override;

    // A security id such as sh600000: load it and show the window.
    void ShowStockLX(const QString& id);
    void RefleshBase();

    // What the window shows, for tests.
    QString StockID() const { return FStockID; }
    QString QuoteLabel(const QString& name) const;
    int SectorCount() const { return FBKLst.Count(); }
    int RelatedCount() const { return FXGLst.size(); }
    QString RelatedID(int i) const { return FXGLst.value(i).StockID; }
    // The boxes of the latest drawing; empty for what was not drawn.
    QRect SectorBox(int i) const;
    QRect RelatedBox(int i) const { return FXGLst.value(i).Rect.toRect(); }
    const QImage& SectorImage() const;
    const QImage& RelatedImage() const;
    quint64 Generation() const { return FGeneration; }
    void DoubleClickSectors(QPoint at);
    // A related-securities reply of `generation`; older generations are dropped.
    void ShowXGStock(quint64 generation, std::optional<QList<TXGStock>> list);
    // A failed quote look-up waits this long before the first retry; each
    // further wait doubles, up to kMaxQuoteRetryMs.
    void SetQuoteRetryDelay(int firstMs) { FFirstRetryMs = firstMs; }
    bool QuoteRetryArmed() const { return FQuoteRetry.isActive(); }
    static constexpr int kMaxQuoteRetryMs = 300000;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct TRequest {
        quint64 Generation = 0;
        QString StockID;
    };
    // The quote labels' texts and colours, taken from a record in one go.
    struct TQuoteTexts {
        bool Known = false;
        QMap<QString, QString> Texts;
        QMap<QString, Argb> Colours;
    };
    static TQuoteTexts QuoteTextsOf(const TStockRec& rec);
    void BuildForm();
    void DoBase(const TQuoteTexts& quote);
    void QuoteArrived(const TRequest& r, const TQuoteTexts& quote);
    void RetryQuote();
    void ShowOwnerBK(quint64 generation, std::optional<TDataLst> sectors);
    void PaintOwnerBK();
    void PaintXGStock();
    void ClearAll();

    std::function<void(const QString&, const QString&)> FOpenSector;
    std::shared_ptr<const TTextMeasurer> FMeasurer;
    QString FStockID;
    quint64 FGeneration = 0;
    TDataLst FBKLst;
    QList<TXGStock> FXGLst;
    QMap<QString, QLabel*> FLabels;
    TLXImage *FBKImage = nullptr, *FXGImage = nullptr;
    QTimer FQuoteRetry;
    int FFirstRetryMs = 5000;
    int FNextRetryMs = 5000;

    TIdleRequestWorker<TRequest, TQuoteTexts> FQuoteWorker;
    TIdleRequestWorker<TRequest, std::optional<TDataLst>> FBKWorker;
    TIdleRequestWorker<TRequest, std::optional<QList<TXGStock>>> FXGWorker;
};
