// The client management window's tasks that change or reorder the list
// outside the grid: the deletion of a client and the index menu of the
// "Locate:" label.
#include "clients/client_deletion.h"
#include "clients/locate/locate_client_window.h"
#include "platform/widgets/named_widget.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPoint>

namespace clients {

void TqlLocateClient::DeleteClient() {
    if (!HasRows()) return;
    ClientDeletion deletion(ClientDeletionServices{
        .DataModule = services_.DataModule,
        .Program = services_.Program,
        .MainWindow = services_.MainWindow,
        .Dialogs = services_.Dialogs,
        .Activation = *activation_,
        .AskPassword = ClientDeletion::MasterPasswordPrompt(services_.Dialogs, this),
    });
    // The list is read again whatever the deletion came to: a refusal
    // leaves it as it was, a deletion that stopped half-way may have
    // removed the row's tables but not the row.
    try {
        deletion.DeleteCurrentClient();
    } catch (...) {
        Guarded([this] { RefreshGrid(); });
        throw;
    }
    RefreshGrid();
}

void TqlLocateClient::BuildIndexMenu() {
    indexMenu_ = new QMenu(this);
    indexMenu_->setObjectName(QStringLiteral("IndexMenu"));
    QAction* title = indexMenu_->addAction(QStringLiteral("Select Index"));
    title->setEnabled(false);
    indexMenu_->addSeparator();
    const auto addOrder = [this](const char* objectName, const QString& caption, std::string_view indexName) {
        QAction* action = platform::ui::Named(indexMenu_->addAction(caption), objectName);
        connect(action, &QAction::triggered, this, [this, indexName] { OrderClick(indexName); });
    };
    addOrder("acIndexClientId", QStringLiteral("Client ID"), "CLIENT");
    addOrder("acIndexClientName", QStringLiteral("Client Name"), "IX_NAME");
    addOrder("acIndexTaxpayerId", QStringLiteral("Taxpayer ID"), "IX_TIN");
    indexMenu_->addSeparator();
    indexMenu_->addAction(QStringLiteral("Cancel"))->setObjectName(QStringLiteral("acIndexCancel"));
}

} // namespace clients
