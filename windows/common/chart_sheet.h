#pragma once

#include "runtime/shell/fields.h"
#include "windows/common/grid_window.h"

/// Completes a summary whose columns are its measures so far: a row for each `category` and currency (`bi`), with
/// the first measure charted. Currencies are never added together.
GridDefinition summaryByCurrency(GridDefinition summary, const GridColumn& category, const QString& currencyHeading);

/// A sheet of summaries: their names in the list `plb_1`, and the chosen chart or report beside it.
/// It opens on the first, with no entry selected.
class ChartSheet : public GridWindow {
public:
    struct Description {
        QString title;
        QString popup;
        /// Listed by their titles.
        std::vector<const GridDefinition*> summaries;
    };

    explicit ChartSheet(const Description& description);

protected:
    void opened(const Arguments&) override;
    /// Retrieves the grid, which has just been given the summary's definition.
    virtual void retrieve() { dw_1->retrieve(); }

private:
    void showSummary(int index);

    const std::vector<const GridDefinition*> m_summaries;
};
