#pragma once

#include "windows/common/grid_window.h"

/// A sheet for keeping one short table: all its rows, and below them buttons that add, delete, save and print.
class TableSheet : public GridWindow {
public:
    struct Description {
        QString title;
        QString icon;
        const GridDefinition* grid;
        /// Optional.
        QString popup;
        DeleteQuestion deleteQuestion;
        bool offersToSaveDeletions = false;
        /// Printing asks twice: the usual question, and then this one.
        QString printTitle;
        QString printQuestion;
    };

    explicit TableSheet(const Description& description);

protected:
    void opened(const Arguments&) override { dw_1->retrieve(); }
};
