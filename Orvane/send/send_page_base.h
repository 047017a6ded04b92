// SendPageBase: what the pages of sending and transfer (send, search, USB
// export and import, firmware) share. A page fills the main window's client
// area under a 34-pixel title band; the band shows the page title and icon
// and drags the main window; the back button in its left corner asks the
// main window to leave the page (WM_SHOW_PAGE with the page's code); the
// rest is a skin panel. The pages are laid out in dialog units of the 8-point
// dialog font (DialogRect) so that their controls keep the proportions of
// the controller maker's tools.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

class QPushButton;

namespace orvane {

// Dialog units of the 8-point dialog font: a horizontal unit is 1.5 pixels,
// a vertical one 1.625. Each edge is mapped on its own and rounded, so that
// neighbouring controls keep meeting where they met in units.
int DialogX(int x);
int DialogY(int y);
QRect DialogRect(int x, int y, int width, int height);

// The title band's height; a press above kTitleBandDrag drags the window.
inline constexpr int kTitleBandHeight = 34;
inline constexpr int kTitleBandDrag = 35;

class SendPageBase : public QWidget {
  Q_OBJECT
 public:
  // pageCode is the page's WM_SHOW_PAGE code; backId the back button's
  // control number (its object name "c<backId>"), placed at the button's
  // spot in units (x, y) and sized 48 x 32 pixels.
  SendPageBase(int pageCode, int backId, QPoint backAt, QWidget* parent = nullptr);

  int pageCode() const { return pageCode_; }
  QPushButton* backButton() const { return back_; }
  // The page's button of control number id (object name "c<id>").
  QPushButton* button(int id) const;

  // The title band's text and icon.
  void SetTitle(const QString& text, const QPixmap& icon = QPixmap());
  // A tooltip that follows the language: ReloadTips sets every one again.
  void AddTip(QWidget* w, const QString& section, const QString& key);
  void ReloadTips();

 signals:
  void showPage(int wParam, int lParam);  // WM_SHOW_PAGE to the main window

 protected:
  // The back button: leaves the page. A page that must not be left now
  // disables the button.
  virtual void OnReturn();
  // A button of the page at the template's spot r.
  QPushButton* MakeButton(int id, const QRect& r);
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  struct Tip {
    QWidget* widget;
    QString section;
    QString key;
  };
  int pageCode_;
  QPushButton* back_;
  QString title_;
  QPixmap icon_;
  std::vector<Tip> tips_;
};

}  // namespace orvane
