/*
 * Puts the point list into a Qt table model: an optional PointListFormat gives texts, headers and
 * colours, and a PointListWindow says which points the rows show. refresh rebuilds both inside a
 * model reset; row r shows point firstPoint + r, so every lookup goes through pointOfRow. Without
 * a format every answer is empty.
 */
#include "velarun/ui/models/PointListModel.h"

#include <QColor>

#include "velarun/ui/document/Document.h"

namespace velarun::ui {

void PointListModel::refresh(const Document* document, const DisplaySwitches& display) {
    beginResetModel();
    format_.reset();
    // The window is cleared too, so an empty model never offsets rows by a stale first point.
    window_ = {};
    if (document != nullptr && document->session().pointCount() > 0) {
        const Session& session = document->session();
        format_.emplace(session, document->app(), session.view.sats, display);
        // The window is computed after the format so both describe the same session.
        window_ = pointListWindow(session);
    }
    endResetModel();
}

int PointListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !format_ ? 0 : static_cast<int>(window_.rows);
}

int PointListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !format_ ? 0 : static_cast<int>(format_->columns().size());
}

QVariant PointListModel::data(const QModelIndex& index, int role) const {
    if (!format_ || !index.isValid()) return {};
    // Every role maps the row through the window to its point in the session before reading it.
    const std::size_t point = pointOfRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(format_->cell(format_->columns()[static_cast<std::size_t>(index.column())], point));
    case Qt::BackgroundRole: {
        const RowColour colour = format_->colour(point);
        return QColor(colour.red, colour.green, colour.blue);
    }
    case Qt::ForegroundRole:
        // Text stays black over every row colour.
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant PointListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !format_) return {};
    return QString::fromStdString(format_->header(format_->columns()[static_cast<std::size_t>(section)]));
}

}  // namespace velarun::ui
