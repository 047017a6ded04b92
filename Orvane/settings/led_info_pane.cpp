/*
 * Copies facts of the current screen's record into read-only controls. The constructor places four
 * labels and their value controls and sets the label texts through LoadLangTexts; the values stay
 * empty until RefreshInfo reads the record. No record is kept between calls, so a changed record
 * shows only after the next RefreshInfo. LoadLangTexts alone does not renew the colour name, which
 * is also a language text.
 */
#include "settings/led_info_pane.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include "model/current_screen.h"
#include "model/text_field.h"
#include "settings/screen_edits.h"
#include "widgets/skin_draw.h"

namespace orvane {

CLedInfoDialog::CLedInfoDialog(QWidget* parent) : QWidget(parent), LangTextsUser(LangTextsOrder::LedInfoDialog) {
  setObjectName(QStringLiteral("CLedInfoDialog"));
  const int ids[4] = {1508, 1509, 1510, 1511};
  for (int i = 0; i < 4; ++i) {
    labels_[i] = new QLabel(this);
    labels_[i]->setObjectName(QStringLiteral("c%1").arg(ids[i]));
    // Rows are 40 pixels apart from y 50, so row 3 starts at 170, where the taller link edit is
    // placed.
    labels_[i]->setGeometry(30, 50 + 40 * i, 130, 24);
  }
  auto edit = [this](int id, int row) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("c%1").arg(id));
    e->setReadOnly(true);
    e->setGeometry(165, 50 + 40 * row, 300, 24);
    return e;
  };
  model_ = edit(1316, 0);
  colour_ = edit(1080, 1);
  size_ = edit(1081, 2);
  link_ = new QPlainTextEdit(this);
  link_->setObjectName(QStringLiteral("c1082"));
  link_->setReadOnly(true);
  link_->setGeometry(165, 170, 300, 70);
  LoadLangTexts();
}

void CLedInfoDialog::LoadLangTexts() {
  labels_[0]->setText(LangText(u"IDD_LEDINFO_DIALOG", u"1000"));
  labels_[1]->setText(LangText(u"IDD_LEDINFO_DIALOG", u"1001"));
  labels_[2]->setText(LangText(u"IDD_LEDINFO_DIALOG", u"1002"));
  labels_[3]->setText(LangText(u"IDD_LEDINFO_DIALOG", u"1003"));
  update();
}

void CLedInfoDialog::RefreshInfo() {
  const ScreenRecord* s = GetCurrentScreen();
  if (!s) return;
  model_->setText(InfoModel(TextOf(s->LedTypeStr)));
  const QString colours[4] = {LangText(u"IDD_BASICSET_DIALOG", u"1017"), LangText(u"IDD_BASICSET_DIALOG", u"1018"),
                              LangText(u"IDD_BASICSET_DIALOG", u"1019"), LangText(u"IDD_BASICSET_DIALOG", u"1020")};
  // LedColor indexes the four names, so the range test must come before the lookup.
  if (s->LedColor >= 0 && s->LedColor <= 3) colour_->setText(colours[s->LedColor]);
  size_->setText(QStringLiteral("%1 * %2").arg(s->LedWidth).arg(s->LedHeight));
  const QString link = LinkText(*s);
  // CR LF pairs become single line feeds, the line break that QPlainTextEdit uses in its plain
  // text.
  if (!link.isEmpty()) link_->setPlainText(QString(link).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void CLedInfoDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawSkinWindowPanel(LangText(u"IDD_LEDINFO_DIALOG", u"1004"), true, false, this, p);
}

}  // namespace orvane
