#pragma once

#include <optional>

#include <QAbstractTableModel>

#include "velarun/ui/models/BestSpeedFormat.h"

namespace velarun::ui {

class Document;

// The best-speed list of the current result mode.
class BestSpeedModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BestSpeedModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void refresh(const Document* document, const DisplaySwitches& display);
    // "Avg 2:" and the others; empty without a document.
    QString average(int n) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::optional<BestSpeedFormat> format_;
};

}  // namespace velarun::ui
