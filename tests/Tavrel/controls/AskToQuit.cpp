// Another run of the program: asks the quit confirmation, declines it if it comes up, and exits with the answer.
#include <Tavrel/dialogs/HidableDlg.h>

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    const QApplication application(argc, argv);
    CReallyQuitDlg dialog;
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    return dialog.DoModal();
}
