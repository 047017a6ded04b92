// The send page as its tests drive it: made and shown once, with every status
// text its rows take recorded in order, per row.
#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <string>

#include "send/send_dialog.h"

namespace orvane_test {

// A dotted IPv4 address as the screen record's LedIp holds it.
inline int32_t IpValue(const std::string& dotted) {
  uint32_t v = 0;
  for (const QString& p : QString::fromStdString(dotted).split(u'.')) v = (v << 8) | p.toUInt();
  return static_cast<int32_t>(v);
}

inline QString SendRowStatus(const orvane::CSendDialog& page, int row) {
  return page.screenList()->topLevelItem(row)->text(orvane::CSendDialog::COL_STATUS);
}

// Makes and shows the page the first time, fills its lists anew and starts a
// new record of the rows' status texts in texts.
inline orvane::CSendDialog& OpenSendPage(std::unique_ptr<orvane::CSendDialog>& page,
                                         std::map<int, QStringList>& texts) {
  if (!page) {
    page = std::make_unique<orvane::CSendDialog>();
    page->show();
  }
  page->FillGroupList();
  texts.clear();
  orvane::CSendDialog* shown = page.get();
  QObject::connect(shown->screenList()->model(), &QAbstractItemModel::dataChanged, shown,
                   [shown, &texts](const QModelIndex& from, const QModelIndex& to) {
                     for (int r = from.row(); r <= to.row(); ++r) {
                       const QString t = SendRowStatus(*shown, r);
                       auto& seen = texts[r];
                       if (!t.isEmpty() && (seen.isEmpty() || seen.back() != t)) seen.push_back(t);
                     }
                   });
  return *page;
}

}  // namespace orvane_test
