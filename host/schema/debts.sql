-- Debts and loans: juser borrowed from zqr. Which of the two is the user shows only by the name.
create table zqmr (
    actno text unique, -- account number
    jdate text,        -- day of the loan
    juser text,        -- debtor
    bi text,           -- currency
    avbal currency,    -- principal still owed
    rete currency,     -- rate, percent a year
    zqr text,          -- creditor
    jkqx integer,      -- term in months
    ydlx currency,     -- agreed interest still owed
    hkflg text,        -- state of repayment
    hkdate text,       -- day, principal and interest of the latest repayment
    hdbj currency,
    hklx currency,
    docnum text,       -- number of the loan document
    kinbr text,        -- branch, terminal and operator of the opening or the latest repayment
    termno text,
    tlrno text,
    iedate text        -- maturity
);

-- Their movements, which are only ever added.
create table zqhtr (
    actno text,
    jdate text,
    jtime text,
    juser text,
    zy text,        -- kind of movement
    txamt currency,
    avbal currency, -- principal and interest owed after it
    kinbr text,
    termno text,
    terno text      -- operator
);
create index zqhtr_actno on zqhtr (actno);
