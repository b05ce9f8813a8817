/*
 * Puts the best-speed list into a Qt table model by keeping an optional BestSpeedFormat and asking
 * it for every count, header and cell text. refresh rebuilds that format inside a model reset, and
 * every other method answers empty while there is none. The format holds a reference to the
 * document's session, so the session must live until the next refresh.
 */
#include "velarun/ui/models/BestSpeedModel.h"

#include "velarun/ui/document/Document.h"

namespace velarun::ui {

// Dropping the old format inside begin/endResetModel means no view reads it in between; without a
// document or with no points the model stays empty.
void BestSpeedModel::refresh(const Document* document, const DisplaySwitches& display) {
    beginResetModel();
    format_.reset();
    if (document != nullptr && document->session().pointCount() > 0) {
        const Session& session = document->session();
        format_.emplace(session, document->app().maxRows, session.view.sats, display);
    }
    endResetModel();
}

QString BestSpeedModel::average(int n) const {
    return format_ ? QString::fromStdString(format_->average(n)) : QString();
}

int BestSpeedModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !format_ ? 0 : static_cast<int>(format_->rowCount());
}

int BestSpeedModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !format_ ? 0 : static_cast<int>(format_->columns().size());
}

QVariant BestSpeedModel::data(const QModelIndex& index, int role) const {
    if (!format_ || !index.isValid()) return {};
    // Right alignment applies to every valid cell, and only the display role carries text.
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const BestColumn column = format_->columns()[static_cast<std::size_t>(index.column())];
    return QString::fromStdString(format_->cell(column, static_cast<std::size_t>(index.row())));
}

QVariant BestSpeedModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !format_) return {};
    return QString::fromStdString(format_->header(format_->columns()[static_cast<std::size_t>(section)]));
}

}  // namespace velarun::ui
