-- The address book.
create table tel (
    sx text,     -- pinyin initials
    name text,
    gx text,     -- relation
    l1name text, -- region
    qh text,     -- area code
    tel1 text, tel2 text, tel3 text, tel4 text, fax1 text, fax2 text, oicq text, icq text,
    sj text,     -- mobile
    cf text,     -- pager
    email1 text, email2 text, email3 text, email4 text, memo1 text, memo2 text, url1 text, url2 text,
    sex text, bday text, postcode text,
    adds text,   -- address
    xy text,     -- credit
    pic text
);

create table bwlmx (
    jdate text,  -- when the memo was written
    tdate text,  -- when its event is: "yyyy-mm-dd", with or without a time of day
    tql integer, -- days of notice
    txt text
);

create table book (title text, bno text, bdate text, btype text, author text, memo text);

-- Manuscripts; mname is the medium that one was sent to.
create table gj (title text, mname text, gdate text, penname text, memo text);

-- Reference material.
create table ziliao (title text, summary text, content text);

-- Stamp companies; ss is the region.
create table ypgs (Id integer primary key, ss char(20), ypgs char(255), postcode char(8), addr char(255), tel char(20));
