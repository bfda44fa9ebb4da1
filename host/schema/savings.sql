-- Demand deposits (活期). An account's kind is the table that holds it. Closed accounts keep their rows.
create table pbmr (
    brno text,        -- branch of the opening
    actno text,       -- account number
    name text,        -- holder, and the holder's identity document
    certype text,
    cerno text,
    pinflg text,      -- what a withdrawal needs: 0 nothing, 1 a password, 2 a seal, 3 a fingerprint
    pin text,         -- hash of the withdrawal password
    opdate text,      -- day of the opening
    isdate text,      -- value date of the latest posting
    fznflg text,      -- 1 frozen
    lockflg text,     -- 1 while lockamt of the balance is locked
    lockamt currency,
    avbal currency,   -- balance
    bi text,          -- currency
    dinum integer,    -- interest product: whole yuan times days, up to the next 1 July
    clsdate text,     -- day of the closing, and the interest and tax then paid
    clslx currency,
    lxtax currency,
    docnum text,      -- number of the passbook or card
    kinbr text,       -- branch, terminal and operator of the opening or the closing
    termno text,
    tlrno text,
    ltxdate text,     -- day of the latest posting
    obank text,       -- bank
    actcls text,      -- 正常, 清户, or the kind of loss reported
    pin2 text,        -- hash of the query password
    unique (obank, actno, bi)
);

-- Fixed-term deposits (整存整取). The columns without a comment are as above.
create table zzmr (
    brno text,
    actno text,
    name text,
    certype text,
    cerno text,
    pinflg text,
    pin text,
    opdate text,
    isdate text,    -- value date
    iedate text,    -- maturity
    fznflg text,
    lockflg text,
    lockamt currency,
    avbal currency, -- principal, which a closing leaves as it is
    bi text,
    rate currency,  -- percent a year
    clsdate text,
    clslx currency,
    lxtax currency,
    docnum text,
    kinbr text,
    termno text,
    tlrno text,
    obank text,
    prdcd text,     -- term in months, two digits
    actcls text,
    pin2 text,
    bztx currency,  -- inflation subsidy paid at the closing
    unique (obank, actno, bi)
);

-- The postings of demand deposits, which are only ever added. They name no currency.
create table pbhtr (
    brno text,
    actno text,
    txdate text,    -- day and time of the posting
    txtime text,
    zy text,        -- entry text
    txamt currency, -- not negative for a withdrawal either
    avbal currency, -- balance and product after the posting
    dinum integer,
    kinbr text,
    termno text,
    tlrno text,
    isdate text,    -- value date
    obank text
);
create index pbhtr_account on pbhtr (obank, actno);
-- Whether the yearly settlement was made on a day.
create index pbhtr_entry on pbhtr (zy, isdate);

-- The days of the yearly settlement, also of a run that found no account to settle.
create table pbjxr (txdate text);

-- Postings valued past the day on which they were made: a run before their value date pays them nothing and carries
-- their days into the year that follows. txamt is whole yuan, negative where the posting draws.
create table pbqxr (obank text, actno text, bi text, isdate text, txamt integer);
create index pbqxr_account on pbqxr (obank, actno, bi);

-- The settlement day, "mmdd", that the products of the demand deposits run to; one row. Where the settings name another,
-- the products are moved to it.
create table pbjxd (mmdd text);

-- The pick lists of banks and identity documents.
create table info (
    qf text, -- name of the list
    txt text
);
