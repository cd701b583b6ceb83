#pragma once
// The strip of selected conditions under the screener's pages: one label per
// condition, each with a delete mark "X" at its right edge.

#include "core/screener/SeltionField.h"

#include <QLabel>
#include <QWidget>
#include <functional>

class TMyLabel : public QLabel {
    Q_OBJECT
public:
    TMyLabel(const TSeltionField& field, QWidget* parent);
    const TSeltionField& SelTionField() const { return FSelTionField; }
    bool PointerOnDelete() const { return FEnter; }

Q_SIGNALS:
    // Queued by the strip: the label is rebuilt away and must not be used after this.
    void OnDel(const TSeltionField& field);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TSeltionField FSelTionField;
    bool FEnter = false;
    bool InDeleteZone(const QPoint& pos) const;
};

class TConditionStrip : public QWidget {
    Q_OBJECT
public:
    explicit TConditionStrip(QWidget* parent = nullptr);
    // Replaces the labels by those of the list's items that have a page.
    void Rebuild(const TSeltionFieldLst& list);
    QList<TMyLabel*> Labels() const;

Q_SIGNALS:
    void deleteRequested(const TSeltionField& field);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Relayout();
};
