#pragma once

#include <QWidget>
#include <vector>

class QLabel;

namespace velmora::ui {

// The labels of a scale beside a display, top to bottom: the first centred on the display's
// first grid row, the last on its last, the others evenly between. The column is taller than
// the display by margin() above and below, so that the end labels fit; a layout centres the
// display beside it.
class ScaleColumn : public QWidget {
  public:
    // `firstRow` and `lastRow` are the display rows of the first and the last label.
    ScaleColumn(std::vector<QLabel*> labels, int firstRow, int lastRow, int displayHeight,
                QWidget* parent = nullptr);

    int margin() const;
    // The display beside it took a new height: the last label goes to its row `lastRow`.
    void setDisplayHeight(int lastRow, int displayHeight);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A label's new caption asks its parent, which has no layout, for room: the column takes
    // the width of its widest label.
    bool event(QEvent* event) override;

  private:
    void place();

    std::vector<QLabel*> labels_;
    int firstRow_;
    int lastRow_;
    int displayHeight_;
};

}  // namespace velmora::ui
