-- Deposit rates, percent a year. intNN is the rate for a term of NN months (00 on demand); NULL is not offered.
create table rate (
    cdk text,    -- class: "0" for deposits
    bi text,     -- currency
    aptype text, -- kind of deposit
    txdate text, -- first day in force
    int00 currency, int01 currency, int03 currency, int06 currency, int09 currency,
    int12 currency, int24 currency, int36 currency, int60 currency, int96 currency,
    unique (cdk, bi, aptype, txdate)
);

-- The inflation subsidy, percent a year, by the first day of the month of maturity.
create table bzrate (txdate text unique, rate currency);

-- Exchange rates, yuan for 100 units.
create table wh (
    bi text,        -- currency
    hbfh text,      -- its symbol
    txdate text,    -- day of the quotation
    xhin currency,  -- buying, spot
    xcin currency,  -- buying, cash
    whout currency, -- selling
    jzj currency,   -- middle
    unique (bi, txdate)
);
