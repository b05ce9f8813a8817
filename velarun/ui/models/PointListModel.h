#pragma once

#include <optional>

#include <QAbstractTableModel>

#include "velarun/ui/models/PointListFormat.h"

namespace velarun::ui {

class Document;

// The point list: one row per point of the list's window (at most 1000), columns by the
// switches. Rows are produced on demand from the session.
class PointListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PointListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Reads the document again (after every change of data, results or switches).
    void refresh(const Document* document, const DisplaySwitches& display);
    // The point a row shows.
    std::size_t pointOfRow(int row) const { return window_.firstPoint + static_cast<std::size_t>(row); }
    std::size_t firstPoint() const { return window_.firstPoint; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::optional<PointListFormat> format_;
    PointListWindow window_;
};

}  // namespace velarun::ui
