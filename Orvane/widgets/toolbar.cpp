/*
 * Builds toolbars from lists of command ids and answers their tooltip requests. CreateBar looks up
 * a list in the shared resource table and makes one action per command, with the id as the
 * action's data; a click then leaves the bar as the command signal. Inside a CToolbarFrame, Host
 * passes that signal on and filters the buttons' events, so that tooltips come from the language
 * texts. A list has to be registered, and the pictures added, before CreateBar runs, because it
 * reads both while it makes the buttons.
 */
#include "widgets/toolbar.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMap>
#include <QPixmap>
#include <QToolButton>
#include <QToolTip>

#include "core/lang.h"

namespace orvane {
namespace {

// Tooltips hold at most 79 characters (a buffer of 80).
constexpr int kTooltipChars = 79;
constexpr int kPlayCommand = 32854;

// The table is built on the first call, so a registration made during static initialisation finds
// it ready.
QMap<int, std::vector<int>>& Resources() {
  static QMap<int, std::vector<int>> resources = {
      {131, {32777, 32796, 32795, 32794, 32780}},
      {214,
       {32845, 32846, ID_SEPARATOR, 32847, 32848, 32849, 32850, ID_SEPARATOR, 32851, 32852, 32853, ID_SEPARATOR,
        kPlayCommand}},
      {138, {32785, 32786, ID_SEPARATOR, 32789, 32790, 32791}},
  };
  return resources;
}

// Section and key are what LangText looks the text up by, so the table itself holds no wording.
struct TooltipText {
  int command;
  const char16_t* section;
  const char16_t* key;
};

// The search runs to the end of the table, so if a command were entered twice, the later row would
// win.
constexpr TooltipText kTooltips[] = {
    {32785, u"IDD_MAIN_DIALOG", u"1011"},         {32786, u"IDD_MAIN_DIALOG", u"1012"},
    {32787, u"IDD_MAIN_DIALOG", u"1013"},         {32788, u"IDD_MAIN_DIALOG", u"1014"},
    {32789, u"IDD_MAIN_DIALOG", u"1015"},         {32790, u"IDD_MAIN_DIALOG", u"1016"},
    {32791, u"IDD_MAIN_DIALOG", u"1017"},         {32824, u"IDD_IMAGEWORD_DIALOG", u"1007"},
    {32825, u"IDD_IMAGEWORD_DIALOG", u"1008"},    {32826, u"IDD_IMAGEWORD_DIALOG", u"1009"},
    {32827, u"IDD_IMAGEWORD_DIALOG", u"1010"},    {32828, u"IDD_IMAGEWORD_DIALOG", u"1003"},
    {32829, u"IDD_IMAGEWORD_DIALOG", u"1004"},    {32830, u"IDD_IMAGEWORD_DIALOG", u"1005"},
    {32831, u"IDD_IMAGEWORD_DIALOG", u"1006"},    {32845, u"IDD_FRAME_DIALOG", u"1000"},
    {32846, u"IDD_FRAME_DIALOG", u"1001"},        {32847, u"IDD_FRAME_DIALOG", u"1002"},
    {32848, u"IDD_FRAME_DIALOG", u"1003"},        {32849, u"IDD_FRAME_DIALOG", u"1004"},
    {32850, u"IDD_FRAME_DIALOG", u"1005"},        {32851, u"IDD_FRAME_DIALOG", u"1006"},
    {32852, u"IDD_FRAME_DIALOG", u"1007"},        {32853, u"IDD_FRAME_DIALOG", u"1008"},
    {kPlayCommand, u"IDD_FRAME_DIALOG", u"1009"}, {32937, u"IDD_FLASHWORD_DIALOG", u"1003"},
    {32938, u"IDD_FLASHWORD_DIALOG", u"1004"},    {32939, u"IDD_FLASHWORD_DIALOG", u"1005"},
    {32940, u"IDD_FLASHWORD_DIALOG", u"1006"},    {32941, u"IDD_FLASHWORD_DIALOG", u"1007"},
    {32959, u"IDD_FILE_DIALOG", u"1009"},         {32963, u"IDD_FILE_DIALOG", u"1003"},
    {32964, u"IDD_FILE_DIALOG", u"1004"},         {32965, u"IDD_FILE_DIALOG", u"1005"},
    {32966, u"IDD_FILE_DIALOG", u"1006"},
};
// The play button while playing: stop.
constexpr TooltipText kStopTooltip = {kPlayCommand, u"IDD_FRAME_DIALOG", u"1010"};

}  // namespace

// value() returns a copy and adds no entry for an unknown id, so CreateBar can still tell a
// missing resource from an empty one.
std::vector<int> ToolbarResource(int resourceId) { return Resources().value(resourceId); }

// An id that is already there, a built-in one included, gets the new list; bars made earlier keep
// their buttons.
void RegisterToolbarResource(int resourceId, std::vector<int> commands) {
  Resources().insert(resourceId, std::move(commands));
}

CMyToolBar::CMyToolBar(QWidget* parent) : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

void CMyToolBar::AddBitmap(const QImage& picture) {
  QPixmap pixmap = QPixmap::fromImage(picture);
  // Exactly white pixels turn transparent, also those inside the drawing; nearly white ones stay
  // visible.
  pixmap.setMask(pixmap.createMaskFromColor(Qt::white, Qt::MaskInColor));
  m_imageList[0].append(QIcon(pixmap));
}

void CMyToolBar::AddIcon(const QIcon& icon) { m_imageList[0].append(icon); }

int CMyToolBar::CreateBar(const QRect& rect, QWidget* parent, int resourceId, int buttonSize, int bitmapSize) {
  const auto it = Resources().constFind(resourceId);
  // Leaves before anything is changed, so a failed call keeps the bar's old parent and buttons.
  if (it == Resources().constEnd()) return 0;
  setParent(parent);
  setObjectName(QStringLiteral("c%1").arg(0xE800));
  setGeometry(rect);
  setIconSize(QSize(bitmapSize, bitmapSize));
  clear();
  positions_.clear();
  int image = 0;
  for (int id : *it) {
    if (id == ID_SEPARATOR) {
      // A separator takes a position but no picture: in resource 138, command 32789 is at position
      // 3 and gets picture 2.
      positions_.append(addSeparator());
      continue;
    }
    QAction* action = addAction(QString());
    action->setObjectName(QStringLiteral("c%1").arg(id));
    action->setData(id);
    // With fewer pictures than buttons, the last buttons simply have no icon.
    if (image < m_imageList[0].size()) action->setIcon(m_imageList[0][image]);
    ++image;
    connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
    if (QWidget* button = widgetForAction(action)) {
      button->setObjectName(action->objectName());
      button->setMinimumSize(buttonSize, buttonSize);
    }
    positions_.append(action);
  }
  // Comes after the loop because Host puts its event filter on the buttons that exist at that
  // moment.
  if (auto* host = qobject_cast<CToolbarFrame*>(parent)) host->Host(this);
  // Changing the parent hides a widget, so the bar has to be shown explicitly.
  show();
  return 1;
}

void CMyToolBar::SetButtonText(int position, const QString& text) {
  // Positions outside the bar and separators are ignored, such as position 2 of resource 138.
  if (position < 0 || position >= positions_.size() || positions_[position]->isSeparator()) return;
  positions_[position]->setText(text);
  positions_[position]->setIconText(text);
}

// Qt normally clears the under-mouse mark when the pointer leaves a button; here it is taken away
// by hand and the button repainted without its highlight.
void CMyToolBar::EndHover() {
  for (QAction* a : actions())
    if (QWidget* button = widgetForAction(a); button && button->testAttribute(Qt::WA_UnderMouse)) {
      button->setAttribute(Qt::WA_UnderMouse, false);
      button->update();
    }
}

QAction* CMyToolBar::CommandAction(int commandId) const {
  // Separators are skipped because they carry no data, which would read as 0 and match a search
  // for command 0.
  for (QAction* a : positions_)
    if (!a->isSeparator() && a->data().toInt() == commandId) return a;
  return nullptr;
}

CToolbarFrame::CToolbarFrame(QWidget* parent) : QFrame(parent) {}

// The play command has two texts: 32854 gives key 1009 normally and 1010 while m_bPlaying is set.
// When the result is false, *text is left untouched.
bool CToolbarFrame::OnToolTipText(int commandId, QString* text) const {
  const TooltipText* entry = nullptr;
  if (commandId == kPlayCommand && m_bPlaying) {
    entry = &kStopTooltip;
  } else {
    for (const TooltipText& t : kTooltips)
      if (t.command == commandId) entry = &t;
  }
  if (!entry) return false;
  *text = LangText(QStringView(entry->section), QStringView(entry->key));
  text->truncate(kTooltipChars);
  return true;
}

void CToolbarFrame::Host(CMyToolBar* bar) {
  // The unique connection keeps a command from being passed on twice when CreateBar is run again
  // on the same bar.
  connect(bar, &CMyToolBar::command, this, &CToolbarFrame::command, Qt::UniqueConnection);
  for (QAction* action : bar->actions())
    if (QWidget* button = bar->widgetForAction(action)) button->installEventFilter(this);
}

bool CToolbarFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* button = qobject_cast<QToolButton*>(watched);
    if (button && button->defaultAction()) {
      QString text;
      if (OnToolTipText(button->defaultAction()->data().toInt(), &text)) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, button);
        // Stops the event here, so the button does not go on to show a tooltip of its own; a
        // command without an entry takes the normal route below.
        return true;
      }
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace orvane
