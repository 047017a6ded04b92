// Every text of the main window, its pages, panes and dialogs is readable in
// each of the eleven languages: none is cut by the room its widget gets, none
// is empty or a bare key. The window and its pages are made once; each
// language is one pass over them.
#include <QStackedWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <map>

#include <QDir>
#include <QFile>

#include "app/frame_dialog.h"
#include "app/orvane_dlg.h"
#include "core/lang.h"
#include "core/settings_file.h"
#include "editors/area_pane.h"
#include "editors/main_dialog.h"
#include "editors/program_pane.h"
#include "editors/area_position_pane.h"
#include "editors/background_pickers.h"
#include "editors/flash_word_edit_dialog.h"
#include "editors/grid_edit_dialog.h"
#include "editors/new_grid_dialog.h"
#include "editors/rtf_edit_dialog.h"
#include "model/screen_record.h"
#include "send/led_select_dialog.h"
#include "send/screen_groups_dialogs.h"
#include "send/send_dialog.h"
#include "send/update_cpu_dialog.h"
#include "send/update_font_dialog.h"
#include "send/usb_send_dialog.h"
#include "settings/adapter_dialog.h"
#include "settings/brightness_dialogs.h"
#include "settings/comm_params_dialog.h"
#include "settings/gate_page.h"
#include "settings/led_info_pane.h"
#include "settings/power_dialogs.h"
#include "settings/routing_editor.h"
#include "settings/test_dialog.h"
#include "text_fit.h"
#include "tree_support.h"
#include "widgets_support.h"
#include "widgets/about_box.h"
#include "widgets/fit_texts.h"
#include "widgets/pair_rows.h"
#include "widgets/style_message_box.h"
#include "widgets/toolbar.h"

namespace orvane_test {
namespace {

using namespace orvane;

class TextFitTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    QDir().mkpath(Home() + "project");
    WriteFile("setting.cfg", "[CONFIG]\nLanguage=2\nSkin=0\nProgramSavePath=@project\\p.kxprj\n");
  }

  // Checks the widget in every state of its tab bars and stacked widgets.
  void CheckEveryTab(QWidget* root, const QString& where) {
    checker.Check(root, where);
    for (QTabBar* bar : root->findChildren<QTabBar*>()) {
      if (!bar->isVisible()) continue;
      const int was = bar->currentIndex();
      for (int i = 0; i < bar->count(); ++i) {
        bar->setCurrentIndex(i);
        QApplication::processEvents();
        checker.Check(root, where);
      }
      bar->setCurrentIndex(was);
    }
    for (QStackedWidget* stack : root->findChildren<QStackedWidget*>()) {
      if (!stack->isVisible()) continue;
      const int was = stack->currentIndex();
      for (int i = 0; i < stack->count(); ++i) {
        stack->setCurrentIndex(i);
        checker.Check(stack, where);
      }
      stack->setCurrentIndex(was);
    }
  }

  void CheckEditorPanes(COrvaneDlg& w, const QString& where) {
    CMainDialog* editor = w.editor();
    std::vector<QWidget*> panes = {editor->ledInfo(), editor->programPane(), editor->borderPane(),
                                   editor->backPane()};
    for (int kind = 1; kind <= 11; ++kind)
      if (AreaPane* pane = editor->kindPane(kind)) panes.push_back(pane);
    std::vector<bool> shown;
    for (QWidget* pane : panes) shown.push_back(pane->isVisible());
    for (QWidget* pane : panes) pane->hide();
    for (QWidget* pane : panes) {
      pane->show();
      if (editor->kindPane(0) != pane) editor->areaSetPane()->setVisible(dynamic_cast<AreaPane*>(pane) != nullptr);
      QApplication::processEvents();
      if (PanePictured(where) && !pane->objectName().isEmpty())
        SaveShot(&w, QStringLiteral("i48/%1_%2").arg(pane->objectName(), where));
      CheckEveryTab(pane, where);
      if (editor->areaSetPane()->isVisible()) checker.Check(editor->areaSetPane(), where);
      pane->hide();
    }
    editor->areaSetPane()->hide();
    for (size_t i = 0; i < panes.size(); ++i) panes[i]->setVisible(shown[i]);
  }

  // As an operator walks the tree: each node selected in turn (the screen,
  // its program and an area of every kind), the editor checked with the
  // panes the node shows, filled from it.
  void CheckTreeNodes(COrvaneDlg& w, const QString& where) {
    QTreeWidget* tree = w.editor()->tree();
    QTreeWidgetItem* was = tree->currentItem();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      tree->setCurrentItem(*it);
      QApplication::processEvents();
      CheckEveryTab(w.editor(), where);
      if (Pictured(where)) {
        // The panes of the kinds the operators reported on, as they saw them.
        for (AreaPane* pane : {w.editor()->kindPane(AREA_TYPE_CLOCK), w.editor()->kindPane(AREA_TYPE_IMAGE_WORD)})
          if (pane && pane->isVisible()) SaveShot(&w, QStringLiteral("pane_%1_%2").arg(pane->objectName(), where));
      }
    }
    tree->setCurrentItem(was);
    QApplication::processEvents();
  }

  // The languages whose pictures are kept (under screenshots/i48).
  static bool Pictured(const QString& where) {
    return where == QLatin1String("english") || where == QLatin1String("Russian") || where == QLatin1String("Arab") ||
           where == QLatin1String("Greek");
  }

  // The languages whose editor panes are kept as pictures.
  static bool PanePictured(const QString& where) {
    return where == QLatin1String("French") || where == QLatin1String("Greek") || where == QLatin1String("Russian") ||
           where == QLatin1String("chinese(fanti)");
  }

  void CheckPages(COrvaneDlg& w, const QString& where) {
    for (int page = 1; page < PAGE_COUNT; ++page) {
      QWidget* p = g_pageWnd[page];
      if (!p) continue;
      // As the window opens a page: the toolbar goes, the page takes its place.
      // Filled as its command fills it before it slides in.
      if (page == PAGE_USB_SEND) w.usbSendPage()->PreparePage();
      if (page == PAGE_SCREEN_PARAMS) w.PrepareScreenParams();
      w.toolBar()->hide();
      w.editor()->hide();
      p->show();
      p->raise();
      QApplication::processEvents();
      static const std::map<int, const char*> kPictures = {
          {PAGE_SCREEN_PARAMS, "screen"}, {PAGE_SEND, "send"}, {PAGE_USB_SEND, "usb"}};
      if (Pictured(where) && kPictures.count(page))
        SaveShot(&w, QStringLiteral("i48/%1_%2").arg(QLatin1String(kPictures.at(page)), where));
      CheckEveryTab(p, where);
      p->hide();
      w.editor()->show();
      w.toolBar()->show();
    }
  }

  // The dialogs that the window and its pages open, each made anew for the
  // language (they take their texts when they open).
  void CheckDialogs(COrvaneDlg& w, const QString& where) {
    ScreenRecord& screen = g_screenList().front();
    const std::u16string guid = u"6B29FC40-CA47-1067-B31D-00DD010662DA";
    std::copy(guid.begin(), guid.end(), imageItem_.guid);
    std::copy(guid.begin(), guid.end(), flashItem_.guid);
    QDir().mkpath(Home() + "UserData");
    using Make = std::function<std::unique_ptr<QDialog>()>;
    const Make dialogs[] = {
        [&] { return std::make_unique<CTimeBrightnessSetDialog>(&screen, &w); },
        [&] { return std::make_unique<CTimeOnOffDialog>(&w); },
        [&] { return std::make_unique<CTestDialog>(&w); },
        [&] { return std::make_unique<CUpdateFontDialog>(&w); },
        [&] { return std::make_unique<CAboutDialog>(&w); },
        [&] { return std::make_unique<CStyleMessageDialog>(QStringLiteral("?"), MB_YESNOCANCEL, &w); },
        [&] { return std::make_unique<CSetBrightnessSendDlg>(&brightness_, &w); },
        [&] { return std::make_unique<CTimeOnOffLedSetDialog>(&power_, &w); },
        [&] { return std::make_unique<CAddGroupDialog>(&w); },
        [&] { return std::make_unique<CGroupSetDialog>(&w); },
        [&] { return std::make_unique<CUpdateCPUDialog>(&w); },
        [&] { return std::make_unique<CLedSelectDialog>(BuiltShape{0, 64, 32}, &w); },
        [&] {
          auto d = std::make_unique<CLedCommunicationParamSetDialog>(&w);
          d->SetCurrentParams(0x7F000001, -256, 0x7F000001, QStringLiteral("00-11-22-33-44-55"), 1, 0,
                              CLedCommunicationParamSetDialog::MODE_WIFI);
          return d;
        },
        [&] {
          auto d = std::make_unique<CLedCommunicationParamSetDialog>(&w);
          d->SetCurrentParams(0, 0, 0, QString(), 1, 0, CLedCommunicationParamSetDialog::MODE_SERIAL);
          return d;
        },
        [&] { return std::make_unique<CChangeCodeDialog>(&w); },
        [&] { return std::make_unique<CSaveRouteDialog>(&w); },
        [&] { return std::make_unique<CSmartSetScanTypeDialog>(&w, 0); },
        [&] { return std::make_unique<CSmartSetDataHeightDialog>(&w, 0); },
        [&] { return std::make_unique<CZouxianSetDialog>(&w, screen, CommTarget{}, false); },
        [&] { return std::make_unique<CLocalIPSetDialog>(nullptr, &w); },
        [&] { return std::make_unique<CNewGridDialog>(&w); },
        [&] { return std::make_unique<CGridEditDialog>(&imageItem_, 120, 96, [] {}, &w); },
        [&] {
          return std::make_unique<CRtfEditDialog>(&w, Home() + "UserData/t.rtf", imageItem_, 120, 96, [] {}, 0);
        },
        [&] { return std::make_unique<CFlashWordEditDialog>(&w, flashItem_, [] {}); },
        [&] { return std::make_unique<CFullColorBackSelectDialog>(&w, false); },
        [&] { return std::make_unique<CSwfBackSelectDialog>(&w); },
        [&] { return std::make_unique<CSimpleBackDialog>(&w, 0); },
    };
    for (const Make& make : dialogs) {
      std::unique_ptr<QDialog> d = make();
      d->show();
      QApplication::processEvents();
      if (Pictured(where) && qobject_cast<CGridEditDialog*>(d.get()))
        SaveShot(d.get(), QStringLiteral("i48/table_editor_%1").arg(where));
      CheckEveryTab(d.get(), where);
      d->hide();
    }
  }

  TextChecker checker;
  ImageWordItem imageItem_;
  FlashWordItem flashItem_;
  BrightnessSchedule brightness_{};
  PowerSchedule power_{};
};

TEST_F(TextFitTest, EveryTextFitsInEveryLanguage) {
  auto project = std::make_unique<Project>();
  Project::SetCurrent(project.get());
  COrvaneDlg w;
  w.messageBox = [](const QString&, unsigned) { return IDOK; };
  w.runDialog = [](QDialog&) { return 0; };
  w.OnInitDialog(false);
  w.show();
  w.sendPage()->FillGroupList();  // the send page's rows, as its command fills them
  // An area of every kind, added as the add-area buttons and menu do.
  for (int kind = 1; kind <= 11; ++kind) w.editor()->tree()->AddArea(kind);
  QApplication::processEvents();
  for (int lang = 1; lang <= 11; ++lang) {
    w.commandAction(kLanguages[lang].menuItemId)->trigger();
    QApplication::processEvents();
    const QString where = QString::fromUtf16(kLanguages[lang].file).section(u'.', 0, 0);
    checker.Check(&w, where);
    // Arabic and Persian lay the window out right to left: the editor's
    // add-area buttons stand at its right edge.
    const bool rtl = where == QLatin1String("Arab") || where == QLatin1String("Persia");
    EXPECT_EQ(w.layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight) << where.toStdString();
    QToolButton* add = w.editor()->addAreaButton(1089);
    ASSERT_TRUE(add);
    EXPECT_EQ(add->geometry().right() + 1 == w.editor()->width(), rtl) << where.toStdString();
    EXPECT_EQ(add->x() == 0, !rtl) << where.toStdString();
    // The send page's rows say the colour type in the language chosen.
    auto* rows = w.sendPage()->findChild<QTreeWidget*>(QStringLiteral("c1095"));
    ASSERT_TRUE(rows && rows->topLevelItemCount() > 0);
    EXPECT_EQ(rows->topLevelItem(0)->text(2), LangText(u"IDD_BASICSET_DIALOG", u"1017") + QStringLiteral(" 512*32"))
        << where.toStdString();
    CheckEditorPanes(w, where);
    CheckTreeNodes(w, where);
    CheckPages(w, where);
    if (g_frameWnd) {
      g_frameWnd->show();
      QApplication::processEvents();
      if (where.startsWith(QLatin1String("chinese"))) SaveShot(g_frameWnd, QStringLiteral("i48/frame_%1").arg(where));
      checker.Check(g_frameWnd, where);
    }
    CheckDialogs(w, where);
    // The other skins give the pages other margins and panels.
    for (int skin : {COrvaneDlg::ID_SKIN_1, COrvaneDlg::ID_SKIN_2, COrvaneDlg::ID_SKIN_0}) {
      w.OnCommand(skin);
      QApplication::processEvents();
      if (skin == COrvaneDlg::ID_SKIN_0) break;
      const QString skinned = where + QStringLiteral("/skin%1").arg(skin == COrvaneDlg::ID_SKIN_1 ? 1 : 2);
      checker.Check(&w, skinned);
      CheckPages(w, skinned);
    }
  }
  // The texts still known to be cut are listed in text_fit_known.txt: a new
  // one fails, and so does a listed one that reads well now (its line goes).
  QFile file(QStringLiteral(ORVANE_SOURCE_DIR "/tests/orvane/text_fit_known.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  std::set<QString> known;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
    if (!line.isEmpty() && !line.startsWith(u'#')) known.insert(line);
  QStringList cut, mended;
  for (const QString& p : checker.problems())
    if (!known.count(p)) cut.append(p);
  for (const QString& p : known)
    if (!checker.problems().count(p)) mended.append(p);
  EXPECT_TRUE(cut.isEmpty()) << cut.size() << " texts cannot be read:\n" << cut.join(u'\n').toStdString();
  EXPECT_TRUE(mended.isEmpty()) << mended.size() << " listed texts read well now; drop them from the list:\n"
                                << mended.join(u'\n').toStdString();
}

}  // namespace
}  // namespace orvane_test

namespace orvane_test {
namespace {

using orvane::FitTextsToRoom;

// A row of a hand-placed page: label, field, label, field in 300 pixels.
struct PlacedRow {
  QWidget page;
  QLabel* first = new QLabel(QStringLiteral("Name:"), &page);
  QLineEdit* edit = new QLineEdit(&page);
  QLabel* second = new QLabel(QStringLiteral("Size:"), &page);
  QComboBox* list = new QComboBox(&page);
  QLabel* below = new QLabel(QStringLiteral("Below"), &page);
  PlacedRow() {
    page.resize(300, 100);
    first->setGeometry(4, 4, 50, 24);
    edit->setGeometry(56, 4, 110, 24);
    second->setGeometry(170, 4, 40, 24);
    list->setGeometry(212, 4, 80, 24);
    list->addItem(QStringLiteral("1"));
    below->setGeometry(4, 40, 60, 24);
  }
};

TEST_F(TextFitTest, ALongerLabelPushesItsRowAndTheFieldsGiveRoom) {
  PlacedRow row;
  row.first->setText(QStringLiteral("A much longer name:"));
  FitTextsToRoom(&row.page);
  const int need = row.first->sizeHint().width();
  EXPECT_GE(row.first->width(), need);
  EXPECT_GT(row.edit->x(), row.first->geometry().right());
  EXPECT_LT(row.edit->width(), 110);  // the edit gave room
  EXPECT_LE(row.list->geometry().right(), 300);
  EXPECT_EQ(row.below->geometry(), QRect(4, 40, 60, 24));
  // A shorter text again: everything is where it was made.
  row.first->setText(QStringLiteral("Name:"));
  FitTextsToRoom(&row.page);
  EXPECT_EQ(row.first->geometry(), QRect(4, 4, 50, 24));
  EXPECT_EQ(row.edit->geometry(), QRect(56, 4, 110, 24));
  EXPECT_EQ(row.list->geometry(), QRect(212, 4, 80, 24));
}

TEST_F(TextFitTest, ARowThatCannotGiveRoomGoesOnANewLineWithItsLabel) {
  PlacedRow row;
  row.first->setText(QStringLiteral("A very much longer name than fits:"));
  row.second->setText(QStringLiteral("A long size label:"));
  FitTextsToRoom(&row.page);
  EXPECT_LE(row.list->geometry().right(), 300);
  // The second label and its list went under the row, and what was below
  // the row moved down by as much as it needed.
  EXPECT_GT(row.second->y(), 4);
  EXPECT_EQ(row.second->y(), row.list->y());
  EXPECT_GT(row.below->y(), row.second->geometry().bottom());
  EXPECT_GE(row.second->width(), row.second->sizeHint().width());
}

TEST_F(TextFitTest, RightToLeftMirrorsTheRowAndBack) {
  PlacedRow row;
  row.page.setLayoutDirection(Qt::RightToLeft);
  FitTextsToRoom(&row.page);
  EXPECT_EQ(row.first->geometry(), QRect(300 - 4 - 50, 4, 50, 24));
  EXPECT_EQ(row.list->geometry(), QRect(300 - 212 - 80, 4, 80, 24));
  row.page.setLayoutDirection(Qt::LeftToRight);
  FitTextsToRoom(&row.page);
  EXPECT_EQ(row.first->geometry(), QRect(4, 4, 50, 24));
  EXPECT_EQ(row.list->geometry(), QRect(212, 4, 80, 24));
}

TEST_F(TextFitTest, ADialogGrowsToItsTexts) {
  QDialog dialog;
  dialog.setFixedSize(200, 80);
  auto* label = new QLabel(QStringLiteral("Short"), &dialog);
  label->setGeometry(10, 10, 60, 24);
  auto* button = new QPushButton(QStringLiteral("OK"), &dialog);
  button->setGeometry(120, 10, 70, 24);
  label->setText(QStringLiteral("A label far longer than its place"));
  FitTextsToRoom(&dialog);
  EXPECT_GE(label->width(), label->sizeHint().width());
  EXPECT_GT(button->x(), label->geometry().right());
  EXPECT_GE(dialog.width(), button->geometry().right() + 1);
}

}  // namespace
}  // namespace orvane_test

namespace orvane_test {
namespace {

// The check itself, on small windows that show one fault each (and the same
// window without it): what it reads is what the style draws.
struct CheckCase {
  const char* name;
  std::function<void(QWidget& window, bool fault)> make;
  const char* finds;  // a part of the problem's line
};

TEST_F(TextFitTest, TheCheckFindsEachKindOfFaultOnWhatIsDrawn) {
  const CheckCase cases[] = {
      {"a list whose entry passes its edit field",
       [](QWidget& window, bool fault) {
         auto* list = new QComboBox(&window);
         list->addItem(QStringLiteral("Clockwise"));
         // Wide enough for the text with the formula's margins, not with
         // the arrow the style draws beside the field.
         const int text = list->fontMetrics().horizontalAdvance(list->currentText());
         list->setGeometry(4, 4, fault ? text + 8 : list->sizeHint().width(), 24);
       },
       "\"Clockwise\" needs"},
      {"a button whose text passes its contents rectangle",
       [](QWidget& window, bool fault) {
         auto* button = new QPushButton(QStringLiteral("Firmware"), &window);
         const int text = button->fontMetrics().horizontalAdvance(button->text());
         button->setGeometry(4, 4, fault ? text - 2 : button->sizeHint().width(), 28);
       },
       "\"Firmware\" needs"},
      {"a check box whose text passes its contents",
       [](QWidget& window, bool fault) {
         auto* box = new QCheckBox(QStringLiteral("Timed on/off"), &window);
         const int text = box->fontMetrics().horizontalAdvance(box->text());
         box->setGeometry(4, 4, fault ? text + 4 : box->sizeHint().width(), 24);
       },
       "\"Timed on/off\" needs"},
      {"buttons on top of a list",
       [](QWidget& window, bool fault) {
         (new QTreeWidget(&window))->setGeometry(4, 4, 200, 150);
         auto* button = new QPushButton(QStringLiteral("Go"), &window);
         button->setGeometry(fault ? 150 : 210, 20, 60, 28);
       },
       "lies over"},
      {"a list past the window's edge",
       [](QWidget& window, bool fault) {
         auto* list = new QComboBox(&window);
         list->setEditable(true);
         list->setGeometry(fault ? 250 : 100, 4, 120, 24);
       },
       "of its 120 px of width"},
      {"a value nearer the next label than its own",
       [](QWidget& window, bool fault) {
         auto label = [&](const char* text, int x) {
           auto* l = new QLabel(QString::fromLatin1(text), &window);
           l->setGeometry(x, 4, l->sizeHint().width(), 24);
           return l;
         };
         auto value = [&](const char* text, int x) {
           auto* v = label(text, x);
           v->setTextInteractionFlags(Qt::TextSelectableByMouse);
         };
         label("Width:", 4);
         value("512", fault ? 140 : 60);
         label("Height:", 170);
         value("32", 230);
       },
       "stands nearer"},
  };
  for (const CheckCase& c : cases)
    for (bool fault : {false, true}) {
      QWidget window;
      window.resize(300, 200);
      c.make(window, fault);
      window.show();
      QApplication::processEvents();
      TextChecker check;
      check.Check(&window, QStringLiteral("case"));
      QString found;
      for (const QString& p : check.problems()) found += p + u'\n';
      EXPECT_EQ(found.contains(QLatin1String(c.finds)), fault) << c.name << "\n" << found.toStdString();
    }
}

TEST_F(TextFitTest, TheCheckFindsAControlUnderTheStatusBar) {
  for (bool fault : {false, true}) {
    // A window of fixed size whose page is taller than its room: the status
    // bar covers the page's bottom, as a page placed for a taller window.
    QMainWindow window;
    auto* page = new QWidget;
    window.setCentralWidget(page);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.setFixedSize(300, 200);
    page->setFixedHeight(fault ? 200 : 100);
    auto* button = new QPushButton(QStringLiteral("Export"), page);
    button->setGeometry(20, page->minimumHeight() - 30, 100, 28);
    window.show();
    QApplication::processEvents();
    TextChecker check;
    check.Check(&window, QStringLiteral("case"));
    bool under = false;
    for (const QString& p : check.problems()) under = under || p.contains(QLatin1String("under the status bar"));
    EXPECT_EQ(under, fault);
  }
}

// The label-and-value rows: two pairs a row where the room allows, one a
// row where it does not, each label against its value in either direction.
TEST_F(TextFitTest, PairRowsStandTwoARowWhereThereIsRoomAndMirrorRightToLeft) {
  struct Case {
    int width;
    Qt::LayoutDirection direction;
    bool sideBySide;
  };
  const Case cases[] = {{600, Qt::LeftToRight, true}, {200, Qt::LeftToRight, false}, {600, Qt::RightToLeft, true}};
  for (const Case& c : cases) {
    QWidget page;
    page.setLayoutDirection(c.direction);
    auto* rows = new orvane::PairRows(&page);
    QLabel* labels[2] = {new QLabel(QStringLiteral("Hour marks:")), new QLabel(QStringLiteral("Hour mark size:"))};
    QComboBox* lists[2] = {new QComboBox, new QComboBox};
    for (int i = 0; i < 2; ++i) {
      lists[i]->addItem(QStringLiteral("Dots"));
      rows->AddPair(labels[i], {lists[i]});
    }
    page.resize(c.width, 100);
    page.show();
    QApplication::processEvents();
    const std::string name = std::to_string(c.width) + (c.direction == Qt::RightToLeft ? " rtl" : " ltr");
    EXPECT_EQ(labels[0]->y() == labels[1]->y(), c.sideBySide) << name;
    for (int i = 0; i < 2; ++i) {
      // Whole, inside the page, and against its own list.
      EXPECT_GE(labels[i]->width(), labels[i]->sizeHint().width()) << name;
      EXPECT_TRUE(page.rect().contains(lists[i]->geometry())) << name;
      const int gap = c.direction == Qt::RightToLeft ? labels[i]->x() - lists[i]->geometry().right()
                                                     : lists[i]->x() - labels[i]->geometry().right();
      EXPECT_GT(gap, 0) << name;
      EXPECT_LE(gap, rows->spacing() + 1) << name;
    }
    TextChecker check;
    check.Check(&page, QStringLiteral("case"));
    EXPECT_TRUE(check.problems().empty()) << name << " " << check.problems().begin()->toStdString();
  }
}

}  // namespace
}  // namespace orvane_test
