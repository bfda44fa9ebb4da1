-- The catalogue and the holdings in one. Kinds and categories exist only as values in it.
create table scp (
    cpzl text,         -- kind, and the name of its picture folder
    cptype text,       -- category
    bh text,           -- catalogue number, and the name of the picture file
    scname text,       -- name
    num integer,       -- quantity held
    jin currency,      -- price of the last buy
    sj currency,       -- market price
    szl real,          -- appreciation, (sj - jin) / jin
    indate text,       -- date of the latest trade, yyyy-mm-dd
    cpfxj currency,    -- issue price
    cpmz currency,     -- face value
    ban text,          -- edition
    nd text,           -- perforation
    cpsize text,       -- size of a stamp
    coinsize text,     -- size of a coin
    gj text,           -- issuing country or region
    zz text,           -- designer
    ms integer,        -- pieces in a set
    fxl integer,       -- quantity issued
    beizu text,        -- remark
    sjsum currency,    -- the four prices times num, as of the last opening of the summaries
    jinsum currency,
    cpfxjsum currency,
    cpmzsum currency
);

-- Market-price quotes. They and the trades copy an item's four names, and outlive it.
create table scphtr (
    id integer primary key,
    cpzl varchar(20),
    cptype varchar(20),
    sjdate varchar(8),
    sjtime varchar(8),
    bh varchar(20),
    scname varchar(100),
    sj currency
);

-- The owner's trades.
create table scpsale (
    id integer primary key,
    cpzl varchar(20),
    cptype varchar(20),
    bh varchar(20),
    jydate varchar(8),
    jytime varchar(8),
    cjj currency,         -- unit price
    yf currency,          -- postage
    zf currency,          -- other fees
    saletype varchar(10), -- 买进, 卖出 or 借出
    name varchar(40),     -- the other party, and how to reach them
    email1 varchar(40),
    postcode varchar(7),
    adds varchar(60),
    tel1 varchar(10),
    qh varchar(7),
    tax currency,
    memotxt varchar(80),
    scname varchar(100),
    num integer,          -- positive for a sale too
    cjjsum currency       -- cjj times num, as of the last opening of the summaries
);
