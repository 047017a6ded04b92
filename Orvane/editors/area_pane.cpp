#include "editors/area_pane.h"

#include <QLabel>
#include <QVBoxLayout>
#include <iterator>

namespace orvane {

AreaPane::AreaPane(QWidget* parent, AreaRecord& area, Project& project)
    : QWidget(parent), area_(area), project_(project) {}

namespace {

// The stand-in of a kind whose pane is not built yet: the kind's name.
class KindPane : public AreaPane {
 public:
  KindPane(QWidget* parent, AreaRecord& area, Project& project) : AreaPane(parent, area, project) {
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("kindLabel"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setEnabled(false);
    layout->addWidget(label_);
    LoadPane();
  }
  void LoadPane() override { label_->setText(AreaKindText(area_.AreaType)); }

 private:
  QLabel* label_;
};

template <class Pane>
std::unique_ptr<AreaPane> Make(QWidget* parent, AreaRecord& area, Project& project) {
  return std::make_unique<Pane>(parent, area, project);
}

const AreaPaneEntry kAreaPanes[] = {
    {AREA_TYPE_SINGLE_LINE, "CSingleLineDialog", Make<KindPane>},
    {AREA_TYPE_IMAGE_WORD, "CImageWordDialog", Make<KindPane>},
    {AREA_TYPE_FLASH_WORD, "CFlashWordDialog", Make<KindPane>},
    {AREA_TYPE_DIGITAL_CLOCK, "CDigitalClockDialog", Make<KindPane>},
    {AREA_TYPE_CLOCK, "CClockDialog", Make<KindPane>},
    {AREA_TYPE_TIME, "CTimeDialog", Make<KindPane>},
    {AREA_TYPE_FILE, "CFilesDialog", Make<KindPane>},
    {AREA_TYPE_TEMPERATURE, "CTemperatureDialog", Make<KindPane>},
    {AREA_TYPE_NEIMA, "CNeiMaDialog", Make<KindPane>},
    {AREA_TYPE_VOICE, "CVoiceDialog", Make<KindPane>},
    {AREA_TYPE_DYNAMIC, "CDynamicDialog", Make<KindPane>},
};

}  // namespace

const AreaPaneEntry* FindAreaPane(int32_t areaType) {
  for (const AreaPaneEntry& entry : kAreaPanes)
    if (entry.areaType == areaType) return &entry;
  return nullptr;
}

}  // namespace orvane
