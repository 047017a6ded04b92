// CMainDialog, the editor page: the project tree with its page toolbar and the
// add-area buttons on the left, and on the right the property panes, each made
// once and placed in its own spot: the screen information pane, the program
// pane, the area position pane above the pane of each area kind (from the pane
// table, area_pane.h), and below them a tab whose two tabs hold the border
// pane and the background pane. Only the panes that fit the selected node are
// shown; each shown pane gets WM_LOAD_PANE.
#pragma once

#include <QWidget>
#include <memory>

#include "core/lang.h"
#include "editors/project_tree.h"
#include "widgets/fit_texts.h"

class QMenu;
class QTabBar;
class QToolButton;

namespace orvane {

class AreaPane;
class CAreaSetDialog;
class CProgramDialog;
class PropertyPane;
class CMyToolBar;
class CToolbarFrame;
class CLedInfoDialog;

class CMainDialog : public QWidget, public LangTextsUser, public PlacesOwnChildren {
  Q_OBJECT
 public:
  // The page's commands.
  enum Command {
    ID_ADD_PROGRAM = 32785,
    ID_ADD_AREA_MENU = 32786,
    ID_COPY = 32787,
    ID_PASTE = 32788,
    ID_DELETE = 32789,
    ID_MOVE_UP = 32790,
    ID_MOVE_DOWN = 32791,
    ID_TREE_PLAY = 32971,
    ID_TREE_ADD_PROGRAM = 32950,
    ID_TREE_COPY = 32951,
    ID_TREE_PASTE = 32952,
    ID_TREE_DELETE = 32953,
    ID_TREE_MOVE_UP = 32954,
    ID_TREE_MOVE_DOWN = 32955,
  };
  // The ten add-area commands in menu order and the kinds they add.
  static constexpr int kAddAreaCommands[10] = {32943, 32944, 32958, 32945, 32946, 32947, 32948, 33026, 33041, 33037};
  static constexpr int kAddAreaKinds[10] = {1, 2, 7, 3, 5, 4, 6, 8, 9, 10};
  // The add-area buttons from top to bottom: control ids and kinds.
  static constexpr int kButtonIds[7] = {1089, 1090, 1222, 1227, 1092, 1005, 1006};
  static constexpr int kButtonKinds[7] = {1, 2, 7, 3, 4, 5, 6};

  // The page over the project (the current project when none is given).
  explicit CMainDialog(QWidget* parent = nullptr, Project* project = nullptr);
  ~CMainDialog() override;

  ProjectTree* tree() const { return tree_; }
  QTabBar* tab() const { return tab_; }
  CLedInfoDialog* ledInfo() const { return ledInfo_; }
  CProgramDialog* programPane() const { return programPane_; }
  CAreaSetDialog* areaSetPane() const { return areaSetPane_; }
  PropertyPane* borderPane() const { return borderPane_; }
  PropertyPane* backPane() const { return backPane_; }
  // The content pane of an area kind (1 to 11), null for other kinds; the
  // one of the selected area while it is shown, else null.
  AreaPane* kindPane(int32_t areaType) const;
  AreaPane* areaPane() const;
  QToolButton* addAreaButton(int controlId) const;
  CMyToolBar* pageToolBar() const { return toolBar_; }

  void LoadLangTexts() override;
  // Sizes the add-area column to its captions and the panes to what their
  // texts need (up to what the tree can give); the tree takes the rest.
  void PlaceColumns();
  void PlaceOwnChildren() override { PlaceColumns(); }
  // The height the panes asked for at the last PlaceColumns.
  int neededHeight() const { return neededHeight_; }
  // A command of the toolbar, the menus or the keys.
  void OnCommand(int commandId);
  // Shows the panes of the node (the pane place and the tab).
  void ShowItemPane(TreeItemData* data);
  // The tree's context menu for the selected node and the add-area menu,
  // with their texts and greyed items; the page runs the chosen command.
  std::unique_ptr<QMenu> TreeMenu();
  std::unique_ptr<QMenu> AddAreaMenu(bool withPictures);

 signals:
  void togglePlay(int wParam);       // WM_TOGGLE_PLAY to the main window
  void previewKey(int key);          // WM_PREVIEW_KEY to the preview
  void loadPane(const QString& pane);  // WM_LOAD_PANE to a pane, by the pane's class
  void previewCommand(int cmd, int lParam);  // a pane's WM_PREVIEW_CMD to the preview
  void previewRefresh();                     // a pane's WM_PREVIEW_REFRESH to the preview

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnTreeRClick(const QPoint& pos);
  void OnTabSelChange(int index);
  // Places a pane made once, connects its messages and hides it.
  void AdoptPane(PropertyPane* pane, const QRect& place);
  void HidePanes();
  // Shows the pane, sends it WM_LOAD_PANE and loads it.
  void LoadShown(PropertyPane* pane);
  ProjectTree* tree_;
  CToolbarFrame* toolbarFrame_;
  CMyToolBar* toolBar_;
  QToolButton* buttons_[7];
  QWidget* tabHost_;  // the tab control: the tab bar above the border and background panes
  QTabBar* tab_;
  CLedInfoDialog* ledInfo_;  // the pane of a screen node
  CProgramDialog* programPane_;
  PropertyPane* borderPane_;
  PropertyPane* backPane_;
  CAreaSetDialog* areaSetPane_;
  AreaPane* kindPanes_[11];
  AreaPane* shownKindPane_ = nullptr;
  int neededHeight_ = 0;
};

}  // namespace orvane
