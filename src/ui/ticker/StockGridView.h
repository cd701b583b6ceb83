#pragma once
// A widget that shows a ticker grid's picture and hands it the mouse and the
// keys. Attaching takes over the grid's SizeChanged, Repainted and
// HideWindow actions. Window flags and translucency are the owner's choice.

#include <QWidget>

class TStockGrid;

class TStockGridView : public QWidget {
    Q_OBJECT
public:
    explicit TStockGridView(TStockGrid& grid, QWidget* parent = nullptr);
    ~TStockGridView() override;

    TStockGrid& Grid() { return FGrid; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    TStockGrid& FGrid;
};
