-- Letter-post prices. pg1 to pg8 are the weight bands of the service; NULL is a price that is not known.
create table postage (
    pwhere text, -- region
    ptype text,  -- code of the mail class or service
    bwb text,    -- "1" local, "0" not
    sdate text,  -- first day in force
    pg1 currency, pg2 currency, pg3 currency, pg4 currency, pg5 currency, pg6 currency, pg7 currency, pg8 currency,
    unique (pwhere, ptype, bwb, sdate)
);

-- Express (EMS) prices.
create table emspg (
    ccname text unique, -- destination
    pgwj currency,      -- documents, first 500 g
    pgwp currency,      -- goods, first 500 g
    pgxz currency       -- each further 500 g
);

create table pcode (
    qf text,     -- "国内" or "国际"
    l1name text, -- province or continent
    l2name text, -- city or country
    postcode text,
    areacode text,
    remark text
);
