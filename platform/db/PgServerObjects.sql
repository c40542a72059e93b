-- The server side of the Jet dialect on PostgreSQL: the functions the translated statements call
-- (orv_add, orv_format, orv_dateadd, orv_csum ... and iif), written in SQL and PL/pgSQL so an
-- ordinary connection can install them, with the same answers the functions registered on each
-- SQLite connection give (JetFunctions.cpp). Run once into a new server database; running it
-- again replaces the functions in place.
--
-- Generation 7
-- The generation orders the versions of this text: raise it with every change, and record the new
-- text's digest beside it in tests/platform/db/ServerObjectsUpdateTest.cpp. A program brings a
-- database of an earlier generation up to date and leaves one of a later generation as it is (a
-- later text keeps every function an earlier program calls).
--
-- The server keeps values typed: texts citext (compared without regard to case, as Jet compares),
-- money numeric(19,4) in the domain orv_currency, dates timestamp(0), yes/no smallint -1/0,
-- integers int4/int8, doubles float8. Jet's values are dynamically typed, so each function comes
-- in one overload per kind of argument (made by the generator at the end of this file from the
-- implementations orv__...): texts join, a date plus a number is a date, numbers add, a text
-- beside a number reads as a number, Null propagates. Text results are citext, so a function's
-- result compares without regard to case as a column does.
--
-- Jet's errors are raised with Jet's message text: "Data type mismatch in criteria expression.",
-- "Overflow", "Division by zero" (SQLSTATE 22012), "Out of string space", "Invalid use of Null",
-- "Invalid procedure call or argument[.]"; an amount beyond what a money column holds raises
-- "Overflow: the amount ... is beyond what a money column holds (...)." with SQLSTATE 22003.
-- What cannot give the SQLite road's answer here raises "... is not supported on the server.".

CREATE EXTENSION IF NOT EXISTS citext;

-- Money: exact to the ten-thousandth, up to 99,999,999,999.9999 either way. Beyond that the
-- money overflow is raised, by the domain's check too, so a column of this domain refuses an
-- amount as the file's column rule does.
-- The amount as the platform writes it.
CREATE OR REPLACE FUNCTION orv__raise_money_overflow(amount text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION 'Overflow: the amount % is beyond what a money column holds '
                    '(99999999999.9999 at most, either way).', amount USING ERRCODE = '22003';
END $$;

CREATE OR REPLACE FUNCTION orv__money_overflow(amount numeric) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    RETURN orv__raise_money_overflow(CASE WHEN abs(amount) < 922337203685477.5808 THEN trim_scale(amount)::text
                                          ELSE orv__float_text(amount::float8) END);
END $$;

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_type WHERE typname = 'orv_currency') THEN
        CREATE DOMAIN orv_currency AS numeric(19,4)
            CHECK (VALUE IS NULL OR (VALUE > -100000000000 AND VALUE < 100000000000)
                   OR orv__money_overflow(VALUE));
    END IF;
END $$;

-- ---- errors -------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION orv__mismatch() RETURNS void
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION 'Data type mismatch in criteria expression.' USING ERRCODE = '42804';
END $$;

CREATE OR REPLACE FUNCTION orv__overflow() RETURNS void
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION 'Overflow';
END $$;

CREATE OR REPLACE FUNCTION orv__division_by_zero() RETURNS void
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION 'Division by zero' USING ERRCODE = '22012';
END $$;

-- Jet writes this message with and without its period, as the SQLite road does.
CREATE OR REPLACE FUNCTION orv__invalid_call(period boolean DEFAULT true) RETURNS void
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF period THEN
        RAISE EXCEPTION 'Invalid procedure call or argument.';
    END IF;
    RAISE EXCEPTION 'Invalid procedure call or argument';
END $$;

CREATE OR REPLACE FUNCTION orv__null_use() RETURNS void
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION 'Invalid use of Null';
END $$;

CREATE OR REPLACE FUNCTION orv__not_supported(what text) RETURNS void
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION '% is not supported on the server.', what USING ERRCODE = '0A000';
END $$;

-- ---- the decimal digits of a number -------------------------------------------------------------
-- A number to format is (neg, digits, exp): 0.digits x 10^exp, digits without trailing zeros, ''
-- for zero. A double's digits are its exact value correctly rounded to 18 significant digits, the
-- platform's first step (so the double 1.005, 1.00499999999999989..., rounds to 1.00 at two
-- places); a numeric's are exact.

-- The exact value of a finite double.
CREATE OR REPLACE FUNCTION orv__exact(x float8) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    bits int8 := ('x' || encode(float8send(x), 'hex'))::bit(64)::int8;
    e int := ((bits >> 52) & 2047)::int;
    m int8 := bits & 4503599627370495;
BEGIN
    IF e = 0 THEN
        e := -1074;
    ELSE
        m := m | 4503599627370496;
        e := e - 1075;
    END IF;
    IF e >= 0 THEN
        RETURN sign(x)::numeric * m * power(2::numeric, e);
    END IF;
    RETURN ((CASE WHEN bits < 0 THEN '-' ELSE '' END) || trim_scale(m::numeric * power(5::numeric, -e))::text
            || 'e' || e)::numeric;
END $$;

CREATE OR REPLACE FUNCTION orv__digits(x numeric, OUT neg boolean, OUT digits text, OUT exp int)
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    t text := trim_scale(abs(x))::text;
    p int := position('.' in t);
    ip text;
    alld text;
    lead int;
BEGIN
    neg := x < 0;
    IF p = 0 THEN
        ip := t;
        alld := t;
    ELSE
        ip := left(t, p - 1);
        alld := ip || substr(t, p + 1);
    END IF;
    lead := length(alld) - length(ltrim(alld, '0'));
    digits := rtrim(ltrim(alld, '0'), '0');
    IF digits = '' THEN
        neg := false;
        exp := 0;
    ELSE
        exp := length(ip) - lead;
    END IF;
END $$;

-- The double's digits: its exact value correctly rounded to 18 significant digits (a tie to the
-- even digit).
CREATE OR REPLACE FUNCTION orv__digits(x float8, OUT neg boolean, OUT digits text, OUT exp int)
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    rest text;
BEGIN
    SELECT d.neg, d.digits, d.exp INTO neg, digits, exp FROM orv__digits(orv__exact(x)) d;
    IF length(digits) > 18 THEN
        rest := substr(digits, 19);
        digits := left(digits, 18);
        IF rest COLLATE "C" > '5' OR (rest = '5' AND right(digits, 1) IN ('1', '3', '5', '7', '9')) THEN
            IF rtrim(digits, '9') = '' THEN
                digits := '1';
                exp := exp + 1;
            ELSE
                digits := (digits::numeric + 1)::text;
            END IF;
        END IF;
        digits := rtrim(digits, '0');
    END IF;
END $$;

-- The digits rounded a half away from zero to at most `keep` significant digits.
CREATE OR REPLACE FUNCTION orv__round_digits(INOUT neg boolean, INOUT digits text, INOUT exp int, keep int)
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    up boolean;
BEGIN
    IF keep < length(digits) THEN
        IF keep < 0 THEN
            digits := '';
        ELSE
            up := substr(digits, keep + 1, 1) COLLATE "C" >= '5';
            digits := left(digits, keep);
            IF up THEN
                IF rtrim(digits, '9') = '' THEN
                    digits := '1';
                    exp := exp + 1;
                ELSE
                    digits := (digits::numeric + 1)::text;
                END IF;
            END IF;
        END IF;
    END IF;
    digits := rtrim(digits, '0');
    IF digits = '' THEN
        exp := 0;
        neg := false;
    END IF;
END $$;

-- The digits of a number (xn when it is not Null, else xf) to `prec` significant digits and at
-- most `decs` decimal places (9999: none fixed).
CREATE OR REPLACE FUNCTION orv__decimal(xf float8, xn numeric, prec int, decs int,
                                        OUT neg boolean, OUT digits text, OUT exp int)
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    keep int;
BEGIN
    IF xn IS NOT NULL THEN
        SELECT d.neg, d.digits, d.exp INTO neg, digits, exp FROM orv__digits(xn) d;
    ELSIF xf::numeric::float8 = xf THEN
        -- The double reads as its 15 digits, which the 18 digits round to as well; they decide
        -- alike except at a half, where the 18 digits must.
        SELECT d.neg, d.digits, d.exp INTO neg, digits, exp FROM orv__digits(xf::numeric) d;
        keep := least(greatest(prec, 1), 18);
        IF decs < 9999 AND exp + decs < keep THEN
            keep := exp + decs;
        END IF;
        IF keep > 15 OR (length(digits) > keep AND substr(digits, keep + 1) = '5') THEN
            SELECT d.neg, d.digits, d.exp INTO neg, digits, exp FROM orv__digits(xf) d;
        END IF;
    ELSE
        SELECT d.neg, d.digits, d.exp INTO neg, digits, exp FROM orv__digits(xf) d;
    END IF;
    keep := least(greatest(prec, 1), 18);
    IF decs < 9999 AND exp + decs < keep THEN
        keep := exp + decs;
    END IF;
    SELECT r.neg, r.digits, r.exp INTO neg, digits, exp FROM orv__round_digits(neg, digits, exp, keep) r;
END $$;

-- The platform's general format: fixed up to `prec` integer digits and from 0.0001, else
-- d.dddEx.
CREATE OR REPLACE FUNCTION orv__general_text(neg boolean, digits text, exp int, prec int) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    out text := CASE WHEN neg THEN '-' ELSE '' END;
BEGIN
    IF digits = '' THEN
        RETURN '0';
    END IF;
    IF exp > prec OR exp < -3 THEN
        out := out || left(digits, 1);
        IF length(digits) > 1 THEN
            out := out || '.' || substr(digits, 2);
        END IF;
        RETURN out || 'E' || (exp - 1)::text;
    END IF;
    IF exp <= 0 THEN
        RETURN out || '0.' || repeat('0', -exp) || digits;
    END IF;
    out := out || rpad(left(digits, exp), exp, '0');
    IF length(digits) > exp THEN
        out := out || '.' || substr(digits, exp + 1);
    END IF;
    RETURN out;
END $$;

-- The unsigned digits with `decs` places, grouped by thousands when asked.
CREATE OR REPLACE FUNCTION orv__fixed_digits(digits text, exp int, decs int, grouped boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    ip text;
    out text := '';
BEGIN
    IF exp <= 0 THEN
        ip := '0';
    ELSE
        ip := rpad(left(digits, exp), exp, '0');
    END IF;
    IF grouped THEN
        WHILE length(ip) > 3 LOOP
            out := ',' || right(ip, 3) || out;
            ip := left(ip, length(ip) - 3);
        END LOOP;
    END IF;
    out := ip || out;
    IF decs > 0 THEN
        out := out || '.' || rpad(CASE WHEN exp >= 0 THEN substr(digits, exp + 1)
                                       ELSE repeat('0', -exp) || digits END, decs, '0');
    END IF;
    RETURN out;
END $$;

-- FloatToStr: 15 significant digits; a whole number below 10^15 as its digits.
CREATE OR REPLACE FUNCTION orv__float_text(x float8) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    d record;
BEGIN
    IF x = 'Infinity'::float8 THEN
        RETURN 'INF';
    ELSIF x = '-Infinity'::float8 THEN
        RETURN '-INF';
    ELSIF x = 'NaN'::float8 THEN
        RETURN 'NAN';
    END IF;
    IF abs(x) < 1e15 AND x = trunc(x) THEN
        RETURN x::int8::text;
    END IF;
    d := orv__decimal(x, NULL, 15, 9999);
    RETURN orv__general_text(d.neg, d.digits, d.exp, 15);
END $$;

CREATE OR REPLACE FUNCTION orv__numeric_text(x numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    d record;
BEGIN
    IF abs(x) < 1e15 AND x = trunc(x) THEN
        RETURN trunc(x)::text;
    END IF;
    d := orv__decimal(NULL, x, 15, 9999);
    RETURN orv__general_text(d.neg, d.digits, d.exp, 15);
END $$;

-- FloatToStrF(x, ffCurrency, 15, 2) with the program's currency settings: "￥1,234.50",
-- "￥-1,234.50".
CREATE OR REPLACE FUNCTION orv__currency_text(xf float8, xn numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    d record;
BEGIN
    IF xn IS NULL AND xf IN ('Infinity'::float8, '-Infinity'::float8, 'NaN'::float8) THEN
        RETURN orv__float_text(xf);
    END IF;
    d := orv__decimal(xf, xn, 15, 2);
    IF d.exp > 15 THEN
        RETURN orv__general_text(d.neg, d.digits, d.exp, 15);
    END IF;
    RETURN '￥' || CASE WHEN d.neg THEN '-' ELSE '' END || orv__fixed_digits(d.digits, d.exp, 2, true);
END $$;

-- The shortest decimal that reads back as the double, as the number was typed (65.35 for the
-- double 65.349999999999994...).
CREATE OR REPLACE FUNCTION orv__shortest_slow(x float8) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE SET extra_float_digits = 1 AS $$
    SELECT x::text::numeric
$$;

CREATE OR REPLACE FUNCTION orv__shortest(x float8) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF current_setting('extra_float_digits')::int > 0 THEN
        RETURN x::text::numeric;
    END IF;
    RETURN orv__shortest_slow(x);
END $$;

-- ---- reading text -------------------------------------------------------------------------------

-- The text without the blanks and control characters around it (the platform's Trim).
CREATE OR REPLACE FUNCTION orv__trim(s text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT regexp_replace(s, '^[\x01-\x20]+|[\x01-\x20]+$', '', 'g')
$$;

-- The value of a number in C syntax, checked: +-Infinity beyond the range of a double (the
-- platform reads into extended precision, which then converts to an infinite double), Null beyond
-- even that, 0 (with its sign) below the smallest double.
CREATE OR REPLACE FUNCTION orv__c_number(t text) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    m text[] := regexp_match(t, '^([+-]?)([0-9]*)\.?([0-9]*)(?:[eE]([+-]?[0-9]+))?$');
    alld text;
    first int;
    mag numeric;
BEGIN
    alld := m[2] || m[3];
    first := length(alld) - length(ltrim(alld, '0'));
    IF ltrim(alld, '0') = '' THEN
        RETURN CASE WHEN m[1] = '-' THEN '-0'::float8 ELSE 0::float8 END;
    END IF;
    mag := coalesce(m[4]::numeric, 0) + length(m[2]) - first - 1;
    IF mag > 4932 THEN
        RETURN NULL;
    ELSIF mag > 308 THEN
        RETURN CASE WHEN m[1] = '-' THEN '-Infinity'::float8 ELSE 'Infinity'::float8 END;
    ELSIF mag < -330 THEN
        RETURN CASE WHEN m[1] = '-' THEN '-0'::float8 ELSE 0::float8 END;
    ELSIF mag BETWEEN -306 AND 306 THEN
        RETURN t::float8;
    END IF;
    BEGIN
        RETURN t::float8;
    EXCEPTION WHEN numeric_value_out_of_range THEN
        IF mag > 0 THEN
            RETURN CASE WHEN m[1] = '-' THEN '-Infinity'::float8 ELSE 'Infinity'::float8 END;
        END IF;
        RETURN CASE WHEN m[1] = '-' THEN '-0'::float8 ELSE 0::float8 END;
    END;
END $$;

-- A text that reads as a number (blanks around it allowed), or Null.
CREATE OR REPLACE FUNCTION orv__read_number(s text) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    t text := orv__trim(s);
BEGIN
    IF t !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN
        RETURN NULL;
    END IF;
    RETURN orv__c_number(t);
END $$;

-- A date as the database stores it: "yyyy-mm-dd" (or with "/"), optionally followed by " " or
-- "T" and "hh:nn[:ss[.fff]]", or a time alone (on 1899-12-30); Null for anything else.
CREATE OR REPLACE FUNCTION orv__storage_date(s text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    t text := btrim(s, ' ');
    m text[];
    y int;
    mo int;
    d int;
    secs int := 0;
BEGIN
    m := regexp_match(t, '^([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2})(?:\.[0-9]*)?)?$');
    IF m IS NOT NULL THEN
        IF m[1]::int > 23 OR m[2]::int > 59 OR coalesce(m[3], '0')::int > 59 THEN
            RETURN NULL;
        END IF;
        RETURN timestamp '1899-12-30' + make_interval(hours => m[1]::int, mins => m[2]::int,
                                                      secs => coalesce(m[3], '0')::int);
    END IF;
    m := regexp_match(t, '^([0-9]{1,4})([-/])([0-9]{1,2})\2([0-9]{1,2})'
                         '(?:[ T]+([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2})(?:\.[0-9]*)?)?)?$');
    IF m IS NULL THEN
        RETURN NULL;
    END IF;
    y := m[1]::int;
    mo := m[3]::int;
    d := m[4]::int;
    IF y < 1 OR mo < 1 OR mo > 12 OR d < 1
       OR d > extract(day FROM make_date(y, mo, 1) + interval '1 month' - interval '1 day') THEN
        RETURN NULL;
    END IF;
    IF m[5] IS NOT NULL THEN
        IF m[5]::int > 23 OR m[6]::int > 59 OR coalesce(m[7], '0')::int > 59 THEN
            RETURN NULL;
        END IF;
        secs := m[5]::int * 3600 + m[6]::int * 60 + coalesce(m[7], '0')::int;
    END IF;
    RETURN make_date(y, mo, d) + make_interval(secs => secs);
END $$;

-- A time as the platform reads one: h[:n[:s[.z]]] with AM or PM before or after it, blanks
-- between; Null for anything else.
CREATE OR REPLACE FUNCTION orv__typed_time(s text) RETURNS interval
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    n int := length(s);
    pos int := 1;
    base int := -1;
    part int[] := ARRAY[0, 0, 0, 0];
    k int := 1;
    v int;
    start int;
BEGIN
    WHILE pos <= n AND substr(s, pos, 1) = ' ' LOOP pos := pos + 1; END LOOP;
    IF upper(substr(s, pos, 2)) IN ('AM', 'PM') THEN
        base := CASE WHEN upper(substr(s, pos, 2)) = 'AM' THEN 0 ELSE 12 END;
        pos := pos + 2;
    END IF;
    LOOP
        WHILE pos <= n AND substr(s, pos, 1) = ' ' LOOP pos := pos + 1; END LOOP;
        start := pos;
        v := 0;
        WHILE pos <= n AND substr(s, pos, 1) COLLATE "C" BETWEEN '0' AND '9' AND v < 1000 LOOP
            v := v * 10 + ascii(substr(s, pos, 1)) - 48;
            pos := pos + 1;
        END LOOP;
        IF pos = start THEN
            RETURN NULL;
        END IF;
        part[k] := v;
        EXIT WHEN k = 4;
        WHILE pos <= n AND substr(s, pos, 1) = ' ' LOOP pos := pos + 1; END LOOP;
        EXIT WHEN pos > n OR substr(s, pos, 1) <> CASE WHEN k = 3 THEN '.' ELSE ':' END;
        pos := pos + 1;
        k := k + 1;
    END LOOP;
    IF base < 0 THEN
        WHILE pos <= n AND substr(s, pos, 1) = ' ' LOOP pos := pos + 1; END LOOP;
        IF upper(substr(s, pos, 2)) IN ('AM', 'PM') THEN
            base := CASE WHEN upper(substr(s, pos, 2)) = 'AM' THEN 0 ELSE 12 END;
            pos := pos + 2;
        END IF;
    END IF;
    IF base >= 0 THEN
        IF part[1] = 0 OR part[1] > 12 THEN
            RETURN NULL;
        END IF;
        part[1] := part[1] % 12 + base;
    END IF;
    WHILE pos <= n AND substr(s, pos, 1) = ' ' LOOP pos := pos + 1; END LOOP;
    IF pos <= n OR part[1] > 23 OR part[2] > 59 OR part[3] > 59 OR part[4] > 999 THEN
        RETURN NULL;
    END IF;
    RETURN make_interval(hours => part[1], mins => part[2], secs => part[3] + part[4] / 1000.0);
END $$;

-- A date as the platform reads one typed by a user (after the stored forms): year, month and day
-- in the order of the short date format (yyyy-MM-dd) separated by "-", "/" or "."; a two-digit
-- year in the window of 50 years before today's; a missing year this year's; then optionally a
-- time h[:n[:s[.z]]] with AM or PM before or after it. A time alone is a time on 1899-12-30.
CREATE OR REPLACE FUNCTION orv__typed_date(s text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    n int := length(s);
    pos int;
    num int[];
    len int[];
    v int;
    start int;
    y int;
    mo int;
    d int;
    base int;
    tm interval;
    day date;
    this_year int := extract(year FROM localtimestamp)::int;
BEGIN
    -- The date: n1 sep n2 [sep n3] [sep].
    pos := 1;
    num := ARRAY[]::int[];
    len := ARRAY[]::int[];
    FOR k IN 1..3 LOOP
        IF k > 1 THEN
            WHILE pos <= n AND substr(s, pos, 1) = ' ' LOOP pos := pos + 1; END LOOP;
            IF pos <= n AND substr(s, pos, 1) IN ('-', '/', '.') THEN
                pos := pos + 1;
            ELSE
                EXIT;
            END IF;
        END IF;
        WHILE pos <= n AND substr(s, pos, 1) = ' ' LOOP pos := pos + 1; END LOOP;
        start := pos;
        v := 0;
        WHILE pos <= n AND substr(s, pos, 1) COLLATE "C" BETWEEN '0' AND '9' AND v < 1000 LOOP
            v := v * 10 + ascii(substr(s, pos, 1)) - 48;
            pos := pos + 1;
        END LOOP;
        IF pos = start THEN
            -- a separator without a number after it
            IF k > 1 THEN num := NULL; END IF;
            EXIT;
        END IF;
        num := num || v;
        len := len || (pos - start);
    END LOOP;
    day := NULL;
    IF num IS NOT NULL AND array_length(num, 1) >= 2 THEN
        IF array_length(num, 1) = 3 THEN
            y := num[1];
            mo := num[2];
            d := num[3];
            IF len[1] <= 2 THEN
                base := this_year - 50;
                y := y + base / 100 * 100;
                IF y < base THEN y := y + 100; END IF;
            END IF;
        ELSE
            y := this_year;
            mo := num[1];
            d := num[2];
        END IF;
        -- a trailing separator is allowed
        WHILE pos <= n AND substr(s, pos, 1) = ' ' LOOP pos := pos + 1; END LOOP;
        IF pos <= n AND substr(s, pos, 1) IN ('-', '/', '.') THEN pos := pos + 1; END IF;
        WHILE pos <= n AND substr(s, pos, 1) = ' ' LOOP pos := pos + 1; END LOOP;
        IF y BETWEEN 1 AND 9999 AND mo BETWEEN 1 AND 12 AND d >= 1
           AND d <= extract(day FROM make_date(y, mo, 1) + interval '1 month' - interval '1 day') THEN
            day := make_date(y, mo, d);
        END IF;
    END IF;
    IF day IS NOT NULL THEN
        IF pos > n THEN
            RETURN day;
        END IF;
        tm := orv__typed_time(substr(s, pos));
        IF tm IS NOT NULL THEN
            RETURN day + tm;
        END IF;
    END IF;
    tm := orv__typed_time(s);
    IF tm IS NOT NULL THEN
        RETURN timestamp '1899-12-30' + tm;
    END IF;
    RETURN NULL;
END $$;

-- A date in any form the SQLite road reads from text: stored, then typed; Null for none.
CREATE OR REPLACE FUNCTION orv__read_date(s text) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT coalesce(orv__storage_date(s), orv__typed_date(s))
$$;

-- ---- dates as day numbers -----------------------------------------------------------------------
-- Jet's date arithmetic counts days since 1899-12-30, the time as the fraction; the results are
-- rounded to the second as the file stores them. Jet holds dates from 100-01-01 to 9999-12-31.

-- The second nearest the timestamp.
CREATE OR REPLACE FUNCTION orv__whole_second(t timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT date_trunc('second', t + interval '0.5 second')
$$;

CREATE OR REPLACE FUNCTION orv__day_number(t timestamp) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT (t::date - date '1899-12-30')::float8
           + floor(extract(epoch FROM t - date_trunc('day', t)) + 0.5)::float8 / 86400.0
$$;

CREATE OR REPLACE FUNCTION orv__in_date_range(v float8) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT v >= -657434 AND v < 2958466
$$;

-- The date of a day number rounded to the second; "Overflow" outside Jet's dates.
CREATE OR REPLACE FUNCTION orv__date_of_number(v float8) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    day float8;
BEGIN
    IF NOT orv__in_date_range(v) THEN
        PERFORM orv__overflow();
    END IF;
    day := floor(v);
    RETURN timestamp '1899-12-30' + make_interval(days => day::int)
           + make_interval(secs => floor((v - day) * 86400 + 0.5));
END $$;

-- The same to the millisecond, for showing a number as a date (Format).
CREATE OR REPLACE FUNCTION orv__moment_of_number(v float8) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    day float8 := floor(v);
BEGIN
    RETURN timestamp '1899-12-30' + make_interval(days => day::int)
           + make_interval(secs => floor((v - day) * 86400000 + 0.5) / 1000);
END $$;

-- The stored text of a date: "yyyy-mm-dd", with " hh:nn:ss" when it has a time.
CREATE OR REPLACE FUNCTION orv__date_text(t timestamp) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT to_char(orv__whole_second(t), CASE WHEN orv__whole_second(t)::time = '00:00' THEN 'YYYY-MM-DD'
                                              ELSE 'YYYY-MM-DD HH24:MI:SS' END)
$$;

-- ---- arguments ----------------------------------------------------------------------------------
-- Each function's arguments reach its implementation converted by one of these, by what the
-- argument stands for: its text (Len, Left, a part of &), its number (/, CLng, DateAdd's count),
-- its date (Year, DateAdd's date), an amount (money arithmetic). Null stays Null.

-- The text of a value: numbers as the platform writes them, dates in their stored form.
CREATE OR REPLACE FUNCTION orv__str(x int8) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT x::text $$;
CREATE OR REPLACE FUNCTION orv__str(x numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__numeric_text(x) $$;
CREATE OR REPLACE FUNCTION orv__str(x float8) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__float_text(x) $$;
CREATE OR REPLACE FUNCTION orv__str(x text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION orv__str(x timestamp) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__date_text(x) $$;

-- The number of a value: a text must read as one; a date is not one (the file keeps dates as
-- text, which does not read as a number).
CREATE OR REPLACE FUNCTION orv__num(x float8) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION orv__num(x text) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    v float8 := orv__read_number(x);
BEGIN
    IF v IS NULL THEN
        PERFORM orv__mismatch();
    END IF;
    RETURN v;
END $$;
CREATE OR REPLACE FUNCTION orv__num(x timestamp) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    PERFORM orv__mismatch();
    RETURN NULL;
END $$;

-- A parameter taken as a number where it is compared with one, signed or summed (the translation
-- writes orv_num(:p)): a whole number as it is, any other number, or a text that reads as one, as
-- the exact decimal of its double (so that it keeps an amount beside it exact in a CASE), Null
-- Null; any other text, or a date, Jet's type mismatch. A text or Null bound with no type takes
-- the text overload.
CREATE OR REPLACE FUNCTION orv_num(x int2) RETURNS int8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT x::int8 $$;
CREATE OR REPLACE FUNCTION orv_num(x int4) RETURNS int8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT x::int8 $$;
CREATE OR REPLACE FUNCTION orv_num(x int8) RETURNS int8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION orv_num(x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION orv_num(x float8) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT x::numeric $$;
CREATE OR REPLACE FUNCTION orv_num(x text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT orv__num(x)::numeric $$;
CREATE OR REPLACE FUNCTION orv_num(x timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT orv__num(x)::numeric $$;

-- The date of a value: a day number, a text that reads as a date, a date.
CREATE OR REPLACE FUNCTION orv__date(x float8) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__date_of_number(x) $$;
CREATE OR REPLACE FUNCTION orv__date(x text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    v timestamp := orv__read_date(x);
BEGIN
    IF v IS NULL THEN
        PERFORM orv__mismatch();
    END IF;
    RETURN v;
END $$;
CREATE OR REPLACE FUNCTION orv__date(x timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__whole_second(x) $$;

-- An amount as a money column holds it: the nearest ten-thousandth (a tie to the even one, as
-- the file reads a stored number back); a text must read as a number; a date is a mismatch.
CREATE OR REPLACE FUNCTION orv__round_even(x numeric, places int) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN scale(x) <= places THEN x
                WHEN abs(x * 10::numeric ^ places - trunc(x * 10::numeric ^ places)) = 0.5
                     AND mod(trunc(x * 10::numeric ^ places), 2) = 0
                THEN trunc(x * 10::numeric ^ places) / 10::numeric ^ places
                ELSE round(x, places) END
$$;

CREATE OR REPLACE FUNCTION orv__money_of(x int8) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT x::numeric $$;
CREATE OR REPLACE FUNCTION orv__money_of(x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT orv__round_even(x, 4) $$;
CREATE OR REPLACE FUNCTION orv__money_of(x float8) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    scaled float8;
    r float8;
BEGIN
    IF x IN ('Infinity'::float8, '-Infinity'::float8, 'NaN'::float8) OR abs(x) >= 922337203685477.5807 THEN
        PERFORM orv__raise_money_overflow(orv__float_text(x));
    END IF;
    -- The product decides unless it lies next to a half; then the exact value does.
    scaled := x * 10000.0;
    IF abs(scaled) < 9.0e15 THEN
        r := round(scaled);
        IF abs(abs(scaled - r) - 0.5) > 1e-6 THEN
            RETURN r::int8::numeric * 0.0001;
        END IF;
    END IF;
    RETURN orv__round_even(orv__exact(x), 4);
END $$;
CREATE OR REPLACE FUNCTION orv__money_of(x text) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__money_of(orv__num(x)) $$;
CREATE OR REPLACE FUNCTION orv__money_of(x timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__money_of(orv__num(x)) $$;

-- A quantity as it reads: a double's shortest decimal form, a text read as a number.
CREATE OR REPLACE FUNCTION orv__quantity(x int8) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT x::numeric $$;
CREATE OR REPLACE FUNCTION orv__quantity(x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION orv__infinite_quantity(x float8) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    PERFORM orv__raise_money_overflow(orv__float_text(x));
    RETURN NULL;
END $$;
-- A whole double, or one that 15 digits tell apart, reads as its digits (the common cases,
-- without a text).
CREATE OR REPLACE FUNCTION orv__quantity(x float8) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN x = trunc(x) AND abs(x) < 1e15 THEN x::int8::numeric
                WHEN x IN ('Infinity'::float8, '-Infinity'::float8, 'NaN'::float8) THEN orv__infinite_quantity(x)
                WHEN x::numeric::float8 = x THEN trim_scale(x::numeric)
                ELSE orv__shortest(x) END
$$;
CREATE OR REPLACE FUNCTION orv__quantity(x text) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__quantity(orv__num(x)) $$;
CREATE OR REPLACE FUNCTION orv__quantity(x timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__quantity(orv__num(x)) $$;

-- A count (Left's length, Mid's start, DateSerial's parts): a number cut to a whole one, Null as 0.
CREATE OR REPLACE FUNCTION orv__count(x float8) RETURNS int8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN x IS NULL THEN 0
                WHEN x >= 9.2e18 THEN 9223372036854775807
                WHEN x <= -9.2e18 THEN -9223372036854775807
                ELSE trunc(x)::int8 END
$$;

-- ---- text ---------------------------------------------------------------------------------------
-- The implementations take their arguments converted (see the generator): a & b joins texts,
-- Null counting as "" unless both are Null.

CREATE OR REPLACE FUNCTION orv__concat(a text, b text) RETURNS citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN a IS NULL AND b IS NULL THEN NULL ELSE (coalesce(a, '') || coalesce(b, ''))::citext END
$$;

-- Any number of parts, each already a text (a chain of & over texts: F_name & '-' & F_area).
CREATE OR REPLACE FUNCTION orv_concat(VARIADIC parts text[]) RETURNS citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN num_nonnulls(VARIADIC parts) = 0 THEN NULL ELSE array_to_string(parts, '')::citext END
$$;

CREATE OR REPLACE FUNCTION orv__len(s text) RETURNS int8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT length(s)::int8 $$;

CREATE OR REPLACE FUNCTION orv__left(s text, n float8) RETURNS citext
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    k int8 := orv__count(n);
BEGIN
    IF s IS NULL THEN
        RETURN NULL;
    END IF;
    IF k < 0 THEN
        PERFORM orv__invalid_call();
    END IF;
    RETURN left(s, least(k, 1073741823)::int);
END $$;

CREATE OR REPLACE FUNCTION orv__right(s text, n float8) RETURNS citext
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    k int8 := orv__count(n);
BEGIN
    IF s IS NULL THEN
        RETURN NULL;
    END IF;
    IF k < 0 THEN
        PERFORM orv__invalid_call();
    END IF;
    RETURN right(s, least(k, 1073741823)::int);
END $$;

CREATE OR REPLACE FUNCTION orv__mid(s text, start float8, n float8 DEFAULT NULL, counted boolean DEFAULT false)
RETURNS citext
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    b int8 := orv__count(start);
    k int8 := orv__count(n);
BEGIN
    IF s IS NULL THEN
        RETURN NULL;
    END IF;
    IF b < 1 OR (counted AND k < 0) THEN
        PERFORM orv__invalid_call();
    END IF;
    IF b > 1073741823 THEN
        RETURN '';
    END IF;
    IF NOT counted THEN
        RETURN substr(s, b::int);
    END IF;
    RETURN substr(s, b::int, least(k, 1073741823)::int);
END $$;

CREATE OR REPLACE FUNCTION orv__mid2(s text, start float8) RETURNS citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT orv__mid(s, start, NULL, false) $$;
CREATE OR REPLACE FUNCTION orv__mid3(s text, start float8, n float8) RETURNS citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT orv__mid(s, start, n, true) $$;

-- The letters UCase and LCase change beyond A to Z: each letter of the first text is the lower
-- case of the one at its place in the second (the simple mappings of Unicode's Basic Multilingual
-- Plane that go both ways: é and É, ａ and Ａ, the Greek and Cyrillic letters). The file's
-- functions read the two texts from this script (JetFunctions.cpp), so both engines change the same
-- letters and leave the others as they are.
CREATE OR REPLACE FUNCTION orv__lower_letters() RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT
    'àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿāăąćĉċčďđēĕėęěĝğġģĥħĩīĭįĳĵķĺļ'
    'ľŀłńņňŋōŏőœŕŗřśŝşšţťŧũūŭůűųŵŷźżžƀƃƅƈƌƒƕƙƚƞơƣƥƨƭưƴƶƹƽƿǆǉǌǎǐǒǔ'
    'ǖǘǚǜǝǟǡǣǥǧǩǫǭǯǳǵǹǻǽǿȁȃȅȇȉȋȍȏȑȓȕȗșțȝȟȣȥȧȩȫȭȯȱȳȼȿɀɂɇɉɋɍɏɐɑɒɓɔɖ'
    'ɗəɛɜɠɡɣɥɦɨɩɪɫɬɯɱɲɵɽʀʂʃʇʈʉʊʋʌʒʝʞͱͳͷͻͼͽάέήίαβγδεζηθικλμνξοπρστ'
    'υφχψωϊϋόύώϗϙϛϝϟϡϣϥϧϩϫϭϯϲϳϸϻабвгдежзийклмнопрстуфхцчшщъыьэюяѐ'
    'ёђѓєѕіїјљњћќѝўџѡѣѥѧѩѫѭѯѱѳѵѷѹѻѽѿҁҋҍҏґғҕҗҙқҝҟҡңҥҧҩҫҭүұҳҵҷҹһҽҿӂ'
    'ӄӆӈӊӌӎӏӑӓӕӗәӛӝӟӡӣӥӧөӫӭӯӱӳӵӷӹӻӽӿԁԃԅԇԉԋԍԏԑԓԕԗԙԛԝԟԡԣԥԧԩԫԭԯաբգդե'
    'զէըթժիլխծկհձղճմյնշոչպջռսվտրցւփքօֆაბგდევზთიკლმნოპჟრსტუფქღყშჩც'
    'ძწჭხჯჰჱჲჳჴჵჶჷჸჹჺჽჾჿᏸᏹᏺᏻᏼᏽᵹᵽᶎḁḃḅḇḉḋḍḏḑḓḕḗḙḛḝḟḡḣḥḧḩḫḭḯḱḳḵḷḹḻḽḿ'
    'ṁṃṅṇṉṋṍṏṑṓṕṗṙṛṝṟṡṣṥṧṩṫṭṯṱṳṵṷṹṻṽṿẁẃẅẇẉẋẍẏẑẓẕạảấầẩẫậắằẳẵặẹẻẽếề'
    'ểễệỉịọỏốồổỗộớờởỡợụủứừửữựỳỵỷỹỻỽỿἀἁἂἃἄἅἆἇἐἑἒἓἔἕἠἡἢἣἤἥἦἧἰἱἲἳἴἵἶ'
    'ἷὀὁὂὃὄὅὑὓὕὗὠὡὢὣὤὥὦὧὰάὲέὴήὶίὸόὺύὼώᾰᾱῐῑῠῡῥⅎⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹⅺⅻⅼⅽⅾⅿↄⓐⓑ'
    'ⓒⓓⓔⓕⓖⓗⓘⓙⓚⓛⓜⓝⓞⓟⓠⓡⓢⓣⓤⓥⓦⓧⓨⓩⰰⰱⰲⰳⰴⰵⰶⰷⰸⰹⰺⰻⰼⰽⰾⰿⱀⱁⱂⱃⱄⱅⱆⱇⱈⱉⱊⱋⱌⱍⱎⱏⱐⱑⱒⱓ'
    'ⱔⱕⱖⱗⱘⱙⱚⱛⱜⱝⱞⱟⱡⱥⱦⱨⱪⱬⱳⱶⲁⲃⲅⲇⲉⲋⲍⲏⲑⲓⲕⲗⲙⲛⲝⲟⲡⲣⲥⲧⲩⲫⲭⲯⲱⲳⲵⲷⲹⲻⲽⲿⳁⳃⳅⳇⳉⳋⳍⳏ'
    'ⳑⳓⳕⳗⳙⳛⳝⳟⳡⳣⳬⳮⳳⴀⴁⴂⴃⴄⴅⴆⴇⴈⴉⴊⴋⴌⴍⴎⴏⴐⴑⴒⴓⴔⴕⴖⴗⴘⴙⴚⴛⴜⴝⴞⴟⴠⴡⴢⴣⴤⴥⴧⴭꙁꙃꙅꙇꙉꙋꙍ'
    'ꙏꙑꙓꙕꙗꙙꙛꙝꙟꙡꙣꙥꙧꙩꙫꙭꚁꚃꚅꚇꚉꚋꚍꚏꚑꚓꚕꚗꚙꚛꜣꜥꜧꜩꜫꜭꜯꜳꜵꜷꜹꜻꜽꜿꝁꝃꝅꝇꝉꝋꝍꝏꝑꝓꝕꝗꝙꝛꝝꝟ'
    'ꝡꝣꝥꝧꝩꝫꝭꝯꝺꝼꝿꞁꞃꞅꞇꞌꞑꞓꞔꞗꞙꞛꞝꞟꞡꞣꞥꞧꞩꞵꞷꞹꞻꞽꞿꟁꟃꟈꟊꟑꟗꟙꟶꭓꭰꭱꭲꭳꭴꭵꭶꭷꭸꭹꭺꭻꭼꭽꭾꭿ'
    'ꮀꮁꮂꮃꮄꮅꮆꮇꮈꮉꮊꮋꮌꮍꮎꮏꮐꮑꮒꮓꮔꮕꮖꮗꮘꮙꮚꮛꮜꮝꮞꮟꮠꮡꮢꮣꮤꮥꮦꮧꮨꮩꮪꮫꮬꮭꮮꮯꮰꮱꮲꮳꮴꮵꮶꮷꮸꮹꮺꮻ'
    'ꮼꮽꮾꮿａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ'
$$;
CREATE OR REPLACE FUNCTION orv__upper_letters() RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT
    'ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞŸĀĂĄĆĈĊČĎĐĒĔĖĘĚĜĞĠĢĤĦĨĪĬĮĲĴĶĹĻ'
    'ĽĿŁŃŅŇŊŌŎŐŒŔŖŘŚŜŞŠŢŤŦŨŪŬŮŰŲŴŶŹŻŽɃƂƄƇƋƑǶƘȽȠƠƢƤƧƬƯƳƵƸƼǷǄǇǊǍǏǑǓ'
    'ǕǗǙǛƎǞǠǢǤǦǨǪǬǮǱǴǸǺǼǾȀȂȄȆȈȊȌȎȐȒȔȖȘȚȜȞȢȤȦȨȪȬȮȰȲȻⱾⱿɁɆɈɊɌɎⱯⱭⱰƁƆƉ'
    'ƊƏƐꞫƓꞬƔꞍꞪƗƖꞮⱢꞭƜⱮƝƟⱤƦꟅƩꞱƮɄƱƲɅƷꞲꞰͰͲͶϽϾϿΆΈΉΊΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤ'
    'ΥΦΧΨΩΪΫΌΎΏϏϘϚϜϞϠϢϤϦϨϪϬϮϹͿϷϺАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЀ'
    'ЁЂЃЄЅІЇЈЉЊЋЌЍЎЏѠѢѤѦѨѪѬѮѰѲѴѶѸѺѼѾҀҊҌҎҐҒҔҖҘҚҜҞҠҢҤҦҨҪҬҮҰҲҴҶҸҺҼҾӁ'
    'ӃӅӇӉӋӍӀӐӒӔӖӘӚӜӞӠӢӤӦӨӪӬӮӰӲӴӶӸӺӼӾԀԂԄԆԈԊԌԎԐԒԔԖԘԚԜԞԠԢԤԦԨԪԬԮԱԲԳԴԵ'
    'ԶԷԸԹԺԻԼԽԾԿՀՁՂՃՄՅՆՇՈՉՊՋՌՍՎՏՐՑՒՓՔՕՖᲐᲑᲒᲓᲔᲕᲖᲗᲘᲙᲚᲛᲜᲝᲞᲟᲠᲡᲢᲣᲤᲥᲦᲧᲨᲩᲪ'
    'ᲫᲬᲭᲮᲯᲰᲱᲲᲳᲴᲵᲶᲷᲸᲹᲺᲽᲾᲿᏰᏱᏲᏳᏴᏵꝽⱣꟆḀḂḄḆḈḊḌḎḐḒḔḖḘḚḜḞḠḢḤḦḨḪḬḮḰḲḴḶḸḺḼḾ'
    'ṀṂṄṆṈṊṌṎṐṒṔṖṘṚṜṞṠṢṤṦṨṪṬṮṰṲṴṶṸṺṼṾẀẂẄẆẈẊẌẎẐẒẔẠẢẤẦẨẪẬẮẰẲẴẶẸẺẼẾỀ'
    'ỂỄỆỈỊỌỎỐỒỔỖỘỚỜỞỠỢỤỦỨỪỬỮỰỲỴỶỸỺỼỾἈἉἊἋἌἍἎἏἘἙἚἛἜἝἨἩἪἫἬἭἮἯἸἹἺἻἼἽἾ'
    'ἿὈὉὊὋὌὍὙὛὝὟὨὩὪὫὬὭὮὯᾺΆῈΈῊΉῚΊῸΌῪΎῺΏᾸᾹῘῙῨῩῬℲⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫⅬⅭⅮⅯↃⒶⒷ'
    'ⒸⒹⒺⒻⒼⒽⒾⒿⓀⓁⓂⓃⓄⓅⓆⓇⓈⓉⓊⓋⓌⓍⓎⓏⰀⰁⰂⰃⰄⰅⰆⰇⰈⰉⰊⰋⰌⰍⰎⰏⰐⰑⰒⰓⰔⰕⰖⰗⰘⰙⰚⰛⰜⰝⰞⰟⰠⰡⰢⰣ'
    'ⰤⰥⰦⰧⰨⰩⰪⰫⰬⰭⰮⰯⱠȺȾⱧⱩⱫⱲⱵⲀⲂⲄⲆⲈⲊⲌⲎⲐⲒⲔⲖⲘⲚⲜⲞⲠⲢⲤⲦⲨⲪⲬⲮⲰⲲⲴⲶⲸⲺⲼⲾⳀⳂⳄⳆⳈⳊⳌⳎ'
    'ⳐⳒⳔⳖⳘⳚⳜⳞⳠⳢⳫⳭⳲႠႡႢႣႤႥႦႧႨႩႪႫႬႭႮႯႰႱႲႳႴႵႶႷႸႹႺႻႼႽႾႿჀჁჂჃჄჅჇჍꙀꙂꙄꙆꙈꙊꙌ'
    'ꙎꙐꙒꙔꙖꙘꙚꙜꙞꙠꙢꙤꙦꙨꙪꙬꚀꚂꚄꚆꚈꚊꚌꚎꚐꚒꚔꚖꚘꚚꜢꜤꜦꜨꜪꜬꜮꜲꜴꜶꜸꜺꜼꜾꝀꝂꝄꝆꝈꝊꝌꝎꝐꝒꝔꝖꝘꝚꝜꝞ'
    'ꝠꝢꝤꝦꝨꝪꝬꝮꝹꝻꝾꞀꞂꞄꞆꞋꞐꞒꟄꞖꞘꞚꞜꞞꞠꞢꞤꞦꞨꞴꞶꞸꞺꞼꞾꟀꟂꟇꟉꟐꟖꟘꟵꞳᎠᎡᎢᎣᎤᎥᎦᎧᎨᎩᎪᎫᎬᎭᎮᎯ'
    'ᎰᎱᎲᎳᎴᎵᎶᎷᎸᎹᎺᎻᎼᎽᎾᎿᏀᏁᏂᏃᏄᏅᏆᏇᏈᏉᏊᏋᏌᏍᏎᏏᏐᏑᏒᏓᏔᏕᏖᏗᏘᏙᏚᏛᏜᏝᏞᏟᏠᏡᏢᏣᏤᏥᏦᏧᏨᏩᏪᏫ'
    'ᏬᏭᏮᏯＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ'
$$;

-- UCase and LCase: A to Z and the letters above. A text of ASCII alone is changed by the server's
-- own upper and lower in the C collation (in another, a Turkish one, "i" would not become "I").
CREATE OR REPLACE FUNCTION orv__ucase(s text) RETURNS citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN octet_length(s) = char_length(s) THEN upper(s COLLATE "C")
                ELSE translate(upper(s COLLATE "C"), orv__lower_letters(), orv__upper_letters()) END::citext
$$;
CREATE OR REPLACE FUNCTION orv__lcase(s text) RETURNS citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN octet_length(s) = char_length(s) THEN lower(s COLLATE "C")
                ELSE translate(lower(s COLLATE "C"), orv__upper_letters(), orv__lower_letters()) END::citext
$$;

-- ASCII letters folded to upper case, as the platform's SameText and CompareText fold.
CREATE OR REPLACE FUNCTION orv__upper_ascii(s text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT translate(s, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')
$$;

-- InStr([start,] s1, s2 [, compare]): the character position of s2 in s1 from start, 0 when it is
-- not there; compare 0 (or Null) tells letter case apart, any other does not; without compare
-- the case is not told apart.
CREATE OR REPLACE FUNCTION orv__instr(start float8, hay text, needle text, compare float8) RETURNS int8
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    b int8 := orv__count(start);
    h text := hay;
    k int;
BEGIN
    IF hay IS NULL OR needle IS NULL THEN
        RETURN NULL;
    END IF;
    IF b < 1 THEN
        PERFORM orv__invalid_call();
    END IF;
    IF b - 1 + length(needle) > length(hay) THEN
        RETURN 0;
    END IF;
    IF coalesce(trunc(compare), 0) <> 0 THEN
        h := orv__upper_ascii(hay);
        needle := orv__upper_ascii(needle);
    END IF;
    k := strpos(substr(h, b::int), needle);
    RETURN CASE WHEN k = 0 THEN 0 ELSE k + b - 1 END;
END $$;

CREATE OR REPLACE FUNCTION orv__instr2(hay text, needle text) RETURNS int8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT orv__instr(1, hay, needle, 1) $$;
CREATE OR REPLACE FUNCTION orv__instr_from(start float8, hay text, needle text) RETURNS int8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT orv__instr(start, hay, needle, 1) $$;
CREATE OR REPLACE FUNCTION orv__instr_compare(hay text, needle text, compare float8) RETURNS int8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT orv__instr(1, hay, needle, coalesce(compare, 0)) $$;

-- Space(n) and String(n, c): the text would be longer than a text may be: "Out of string space".
CREATE OR REPLACE FUNCTION orv__repeat(unit text, n float8) RETURNS citext
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    k float8 := round(n);
BEGIN
    IF k < 0 THEN
        PERFORM orv__invalid_call(false);
    END IF;
    IF k * greatest(octet_length(unit), 1) > 1000000000 THEN
        RAISE EXCEPTION 'Out of string space';
    END IF;
    RETURN repeat(unit, k::int);
END $$;

CREATE OR REPLACE FUNCTION orv__space(n float8) RETURNS citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__repeat(' ', n) $$;

-- String(n, c): the first character of a text, or the character of a character code.
CREATE OR REPLACE FUNCTION orv__string_t(n float8, c text) RETURNS citext
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF c = '' THEN
        PERFORM orv__invalid_call(false);
    END IF;
    RETURN orv__repeat(left(c, 1), n);
END $$;
CREATE OR REPLACE FUNCTION orv__chr(code float8) RETURNS citext
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    k int := (orv__count(code) & 65535)::int;
BEGIN
    -- A UTF-16 code unit: a surrogate alone is no character (the replacement character stands
    -- for it); a text here cannot hold the character 0.
    IF k = 0 THEN
        PERFORM orv__not_supported('The character 0 (Chr(0), Chr(Null))');
    END IF;
    RETURN chr(CASE WHEN k BETWEEN 55296 AND 57343 THEN 65533 ELSE k END);
END $$;
CREATE OR REPLACE FUNCTION orv__string_i(n float8, c int8) RETURNS citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__string_t(n, orv__chr(c)) $$;
CREATE OR REPLACE FUNCTION orv__string_n(n float8, c numeric) RETURNS citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__string_t(n, orv__chr(c)) $$;
CREATE OR REPLACE FUNCTION orv__string_f(n float8, c float8) RETURNS citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__string_t(n, orv__chr(c)) $$;
CREATE OR REPLACE FUNCTION orv__string_d(n float8, c timestamp) RETURNS citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__string_t(n, orv__date_text(c)) $$;

-- The UTF-16 code of the first character.
CREATE OR REPLACE FUNCTION orv__asc(s text) RETURNS int4
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    k int;
BEGIN
    IF s = '' THEN
        PERFORM orv__invalid_call();
    END IF;
    k := ascii(s);
    RETURN CASE WHEN k > 65535 THEN 55296 + ((k - 65536) >> 10) ELSE k END;
END $$;

-- StrComp(a, b [, compare]): -1, 0 or 1 in byte order; compare 1 folds ASCII letters.
CREATE OR REPLACE FUNCTION orv__strcomp(a text, b text, compare float8 DEFAULT 0) RETURNS int4
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF a IS NULL OR b IS NULL THEN
        RETURN NULL;
    END IF;
    IF compare IS NOT NULL AND trunc(compare) = 1 THEN
        a := orv__upper_ascii(a);
        b := orv__upper_ascii(b);
    END IF;
    RETURN CASE WHEN a COLLATE "C" < b COLLATE "C" THEN -1 WHEN a COLLATE "C" > b COLLATE "C" THEN 1 ELSE 0 END;
END $$;
CREATE OR REPLACE FUNCTION orv__strcomp2(a text, b text) RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT orv__strcomp(a, b, 0) $$;

-- A LIKE pattern built from parts: its "*" and "?" are wildcards, as in a literal.
CREATE OR REPLACE FUNCTION orv__likewild(s text) RETURNS citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT translate(s, '*?', '%_')::citext $$;

-- Val: the number at the start of the text, blanks and tabs anywhere ignored; 0 when none.
CREATE OR REPLACE FUNCTION orv__val(s text) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    t text := substring(translate(s, E' \t', '') FROM '^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?');
    v float8;
BEGIN
    IF t IS NULL THEN
        RETURN 0;
    END IF;
    v := orv__c_number(t);
    IF v IS NULL OR v IN ('Infinity'::float8, '-Infinity'::float8) THEN
        PERFORM orv__overflow();
    END IF;
    RETURN v;
END $$;

-- ---- conversions --------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION orv__cstr(s text) RETURNS citext
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF s IS NULL THEN
        PERFORM orv__null_use();
    END IF;
    RETURN s;
END $$;

-- A number result: "Overflow" when it is not finite.
CREATE OR REPLACE FUNCTION orv__finite(v float8) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF v IN ('Infinity'::float8, '-Infinity'::float8, 'NaN'::float8) THEN
        PERFORM orv__overflow();
    END IF;
    RETURN v;
END $$;

CREATE OR REPLACE FUNCTION orv__cdbl(v float8) RETURNS float8
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF v IS NULL THEN
        PERFORM orv__null_use();
    END IF;
    RETURN orv__finite(v);
END $$;

-- A double rounded to a whole number, a half away from zero (round() of a double takes a half to
-- the even neighbour).
CREATE OR REPLACE FUNCTION orv__half_away(p float8) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN abs(p - trunc(p)) = 0.5 THEN trunc(p) + sign(p) ELSE round(p) END
$$;

-- CCur: the number rounded to the ten-thousandth, a half away from zero: the number times 10000
-- as a double decides (CCur(12.34565), the double just below, is 12.3456).
CREATE OR REPLACE FUNCTION orv__ccur(v float8) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    p float8;
BEGIN
    IF v IS NULL THEN
        PERFORM orv__null_use();
    END IF;
    IF v IN ('Infinity'::float8, '-Infinity'::float8, 'NaN'::float8) OR abs(v) > 922337203685477.0 THEN
        PERFORM orv__overflow();
    END IF;
    p := orv__half_away(v * 10000.0);
    RETURN orv__shortest(p / 10000.0);
END $$;

-- CLng and CInt: rounded a half to the even number; "Overflow" outside the type's range.
CREATE OR REPLACE FUNCTION orv__whole(v float8, low int8, high int8) RETURNS int8
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF v IS NULL THEN
        PERFORM orv__null_use();
    END IF;
    v := round(v);
    IF NOT (v >= low AND v <= high) THEN
        PERFORM orv__overflow();
    END IF;
    RETURN v::int8;
END $$;
CREATE OR REPLACE FUNCTION orv__clng(v float8) RETURNS int8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT orv__whole(v, -2147483648, 2147483647) $$;
CREATE OR REPLACE FUNCTION orv__cint(v float8) RETURNS int8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT orv__whole(v, -32768, 32767) $$;

-- CBool: True/Yes, False/No, or a number; Jet's True is -1.
CREATE OR REPLACE FUNCTION orv__cbool(s text) RETURNS int4
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    t text;
BEGIN
    IF s IS NULL THEN
        PERFORM orv__null_use();
    END IF;
    t := orv__upper_ascii(orv__trim(s));
    IF t IN ('TRUE', 'YES') THEN
        RETURN -1;
    ELSIF t IN ('FALSE', 'NO') THEN
        RETURN 0;
    END IF;
    RETURN CASE WHEN orv__num(s) <> 0 THEN -1 ELSE 0 END;
END $$;

CREATE OR REPLACE FUNCTION orv__cdate(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT d $$;

CREATE OR REPLACE FUNCTION orv__int(v float8) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT floor(v) $$;
CREATE OR REPLACE FUNCTION orv__fix(v float8) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc(v) $$;
CREATE OR REPLACE FUNCTION orv__sgn(v float8) RETURNS int4
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT sign(v)::int4 $$;
CREATE OR REPLACE FUNCTION orv__sqr(v float8) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF v < 0 THEN
        PERFORM orv__mismatch();
    END IF;
    RETURN sqrt(v);
END $$;

-- Log is the natural logarithm, of a number above 0 alone; Exp its inverse ("Overflow" beyond a
-- double); Sin, Cos and Tan of an angle in radians.
CREATE OR REPLACE FUNCTION orv__log(v float8) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF NOT v > 0 THEN
        PERFORM orv__invalid_call(false);
    END IF;
    RETURN ln(v);
END $$;
CREATE OR REPLACE FUNCTION orv__exp(v float8) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF v > 709.782712893384 THEN
        PERFORM orv__overflow();
    END IF;
    RETURN exp(v);
END $$;
CREATE OR REPLACE FUNCTION orv__sin(v float8) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT sin(v) $$;
CREATE OR REPLACE FUNCTION orv__cos(v float8) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT cos(v) $$;
CREATE OR REPLACE FUNCTION orv__tan(v float8) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__finite(tan(v)) $$;

-- Hex: the whole number a number rounds to (a half to the even one), within a Long's range
-- ("Overflow" beyond), in upper-case hexadecimal digits; a negative one as its 32 bits (-1 is
-- FFFFFFFF).
CREATE OR REPLACE FUNCTION orv__hex(v float8) RETURNS citext
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    v := round(v);
    IF NOT (v >= -2147483648 AND v <= 2147483647) THEN
        PERFORM orv__overflow();
    END IF;
    RETURN upper(to_hex(v::int4));
END $$;

-- Abs by the kind of its argument: whole numbers stay whole (to 64 bits, "Overflow" beyond, and
-- at the least Long, which has no Long of its opposite),
-- numerics exact (money stays money); a text takes part as the number it reads as; a date is a
-- type mismatch.
CREATE OR REPLACE FUNCTION orv__abs_i(v int8) RETURNS int8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF v = -9223372036854775808 OR v = -2147483648 THEN
        PERFORM orv__overflow();
    END IF;
    RETURN abs(v);
END $$;
CREATE OR REPLACE FUNCTION orv__abs_n(v numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT abs(v) $$;
CREATE OR REPLACE FUNCTION orv__abs_f(v float8) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT abs(v) $$;
CREATE OR REPLACE FUNCTION orv__abs_t(v text) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT abs(orv__num(v)) $$;
CREATE OR REPLACE FUNCTION orv__abs_d(v timestamp) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__num(v) $$;

-- A sign before a value (the translation leaves the server's own before a number and a money or
-- double column): whole numbers to 64 bits ("Overflow" beyond), numerics exact, a text by the
-- number it reads as; a date is a type mismatch.
CREATE OR REPLACE FUNCTION orv__neg_i(v int8) RETURNS int8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF v = -9223372036854775808 OR v = -2147483648 THEN
        PERFORM orv__overflow();
    END IF;
    RETURN -v;
END $$;
CREATE OR REPLACE FUNCTION orv__neg_n(v numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT -v $$;
CREATE OR REPLACE FUNCTION orv__neg_f(v float8) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT 0 - v $$;
CREATE OR REPLACE FUNCTION orv__neg_t(v text) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT 0 - orv__num(v) $$;
CREATE OR REPLACE FUNCTION orv__neg_d(v timestamp) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__num(v) $$;

-- Not, And and Or of values (the translation keeps the server's own for truths): on the bits of
-- the whole number each operand rounds to, a half to the even one, within a Long's range
-- ("Overflow" beyond); Yes and No are -1 and 0. Not 0 is -1, 5 Or 3 is 7; Null And 0 is 0, Null
-- Or -1 is -1, any other Null gives Null.
CREATE OR REPLACE FUNCTION orv__bits(v float8) RETURNS int4
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    v := round(v);
    IF NOT (v BETWEEN -2147483648 AND 2147483647) THEN
        PERFORM orv__overflow();
    END IF;
    RETURN v::int4;
END $$;
CREATE OR REPLACE FUNCTION orv__not(v float8) RETURNS int4
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT ~orv__bits(v) $$;
CREATE OR REPLACE FUNCTION orv__and(a float8, b float8) RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN a IS NOT NULL AND b IS NOT NULL THEN orv__bits(a) & orv__bits(b)
                WHEN coalesce(orv__bits(a), orv__bits(b)) = 0 THEN 0 END
$$;
CREATE OR REPLACE FUNCTION orv__or(a float8, b float8) RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN a IS NOT NULL AND b IS NOT NULL THEN orv__bits(a) | orv__bits(b)
                WHEN coalesce(orv__bits(a), orv__bits(b)) = -1 THEN -1 END
$$;

-- IsNull: Jet's True (-1) or False (0).
CREATE OR REPLACE FUNCTION orv_isnull(x anyelement) RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN x IS NULL THEN -1 ELSE 0 END $$;
CREATE OR REPLACE FUNCTION orv_isnull(x text) RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN x IS NULL THEN -1 ELSE 0 END $$;

-- ---- arithmetic ---------------------------------------------------------------------------------
-- + and - by the kinds of their operands (i whole number, n numeric, f double, t text, d date):
-- texts join, a date plus or less a number of days is a date, two dates give the days between
-- them, numbers add (whole numbers stay whole, numerics exact); a text beside a number reads as
-- a number. The file keeps dates as text, so a text that reads as a stored date counts as one
-- there; here a date held as text cannot become a date result.

CREATE OR REPLACE FUNCTION orv__fadd(a float8, b float8) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF abs(a) < 8e307 AND abs(b) < 8e307 THEN
        RETURN a + b;
    END IF;
    BEGIN
        RETURN orv__finite(a + b);
    EXCEPTION WHEN numeric_value_out_of_range THEN
        PERFORM orv__overflow();
    END;
    RETURN NULL;
END $$;

CREATE OR REPLACE FUNCTION orv__add_ii(a int8, b int8) RETURNS int8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF (b > 0 AND a > 9223372036854775807 - b) OR (b < 0 AND a < -9223372036854775808 - b) THEN
        PERFORM orv__overflow();
    END IF;
    RETURN a + b;
END $$;

CREATE OR REPLACE FUNCTION orv__sub_ii(a int8, b int8) RETURNS int8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF (b < 0 AND a > 9223372036854775807 + b) OR (b > 0 AND a < -9223372036854775808 + b) THEN
        PERFORM orv__overflow();
    END IF;
    RETURN a - b;
END $$;

-- A text that is a stored date cannot take part as a date here.
CREATE OR REPLACE FUNCTION orv__operand_number(t text) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF orv__storage_date(t) IS NOT NULL THEN
        PERFORM orv__not_supported('Arithmetic on a date held as text');
    END IF;
    RETURN orv__num(t);
END $$;

CREATE OR REPLACE FUNCTION orv__days_between(a timestamp, b timestamp) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__day_number(a) - orv__day_number(b) $$;

-- The numeric and double kinds, and the date with a number, for + and -, made in one loop.
DO $$
DECLARE
    k record;
BEGIN
    FOR k IN SELECT a.c AS ca, a.t AS ta, b.c AS cb, b.t AS tb
             FROM (VALUES ('i', 'int8'), ('n', 'numeric'), ('f', 'float8')) a(c, t),
                  (VALUES ('i', 'int8'), ('n', 'numeric'), ('f', 'float8')) b(c, t)
             WHERE NOT (a.c = 'i' AND b.c = 'i')
    LOOP
        IF k.ca = 'f' OR k.cb = 'f' THEN
            EXECUTE format('CREATE OR REPLACE FUNCTION orv__add_%s%s(a %s, b %s) RETURNS float8 LANGUAGE sql '
                           'IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT orv__fadd(a::float8, b::float8) $f$',
                           k.ca, k.cb, k.ta, k.tb);
            EXECUTE format('CREATE OR REPLACE FUNCTION orv__sub_%s%s(a %s, b %s) RETURNS float8 LANGUAGE sql '
                           'IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT orv__fadd(a::float8, -b::float8) $f$',
                           k.ca, k.cb, k.ta, k.tb);
        ELSE
            EXECUTE format('CREATE OR REPLACE FUNCTION orv__add_%s%s(a %s, b %s) RETURNS numeric LANGUAGE sql '
                           'IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT a::numeric + b::numeric $f$',
                           k.ca, k.cb, k.ta, k.tb);
            EXECUTE format('CREATE OR REPLACE FUNCTION orv__sub_%s%s(a %s, b %s) RETURNS numeric LANGUAGE sql '
                           'IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT a::numeric - b::numeric $f$',
                           k.ca, k.cb, k.ta, k.tb);
        END IF;
    END LOOP;
    FOR k IN SELECT * FROM (VALUES ('i', 'int8'), ('n', 'numeric'), ('f', 'float8')) a(c, t) LOOP
        EXECUTE format('CREATE OR REPLACE FUNCTION orv__add_d%s(a timestamp, b %s) RETURNS timestamp LANGUAGE sql '
                       'IMMUTABLE STRICT PARALLEL SAFE AS '
                       '$f$ SELECT orv__date_of_number(orv__day_number(a) + b::float8) $f$', k.c, k.t);
        EXECUTE format('CREATE OR REPLACE FUNCTION orv__add_%sd(a %s, b timestamp) RETURNS timestamp LANGUAGE sql '
                       'IMMUTABLE STRICT PARALLEL SAFE AS '
                       '$f$ SELECT orv__date_of_number(a::float8 + orv__day_number(b)) $f$', k.c, k.t);
        EXECUTE format('CREATE OR REPLACE FUNCTION orv__sub_d%s(a timestamp, b %s) RETURNS timestamp LANGUAGE sql '
                       'IMMUTABLE STRICT PARALLEL SAFE AS '
                       '$f$ SELECT orv__date_of_number(orv__day_number(a) - b::float8) $f$', k.c, k.t);
        -- A number less a date: the file's date is a text that does not read as a number.
        EXECUTE format('CREATE OR REPLACE FUNCTION orv__sub_%sd(a %s, b timestamp) RETURNS float8 LANGUAGE sql '
                       'IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT orv__num(b) $f$', k.c, k.t);
        -- A text beside a number reads as a number; beside Null the text is not read (a strict
        -- function's body inlined into the statement would work the text out before it saw the Null).
        EXECUTE format('CREATE OR REPLACE FUNCTION orv__add_t%s(a text, b %s) RETURNS float8 LANGUAGE sql '
                       'IMMUTABLE STRICT PARALLEL SAFE AS '
                       '$f$ SELECT CASE WHEN b IS NOT NULL THEN orv__fadd(orv__operand_number(a), b::float8) END $f$',
                       k.c, k.t);
        EXECUTE format('CREATE OR REPLACE FUNCTION orv__add_%st(a %s, b text) RETURNS float8 LANGUAGE sql '
                       'IMMUTABLE STRICT PARALLEL SAFE AS '
                       '$f$ SELECT CASE WHEN a IS NOT NULL THEN orv__fadd(a::float8, orv__operand_number(b)) END $f$',
                       k.c, k.t);
        EXECUTE format('CREATE OR REPLACE FUNCTION orv__sub_t%s(a text, b %s) RETURNS float8 LANGUAGE sql '
                       'IMMUTABLE STRICT PARALLEL SAFE AS '
                       '$f$ SELECT CASE WHEN b IS NOT NULL THEN orv__fadd(orv__operand_number(a), -b::float8) END $f$',
                       k.c, k.t);
        EXECUTE format('CREATE OR REPLACE FUNCTION orv__sub_%st(a %s, b text) RETURNS float8 LANGUAGE sql '
                       'IMMUTABLE STRICT PARALLEL SAFE AS '
                       '$f$ SELECT CASE WHEN a IS NOT NULL THEN orv__fadd(a::float8, -orv__num(b)) END $f$',
                       k.c, k.t);
    END LOOP;
END $$;

-- Texts and dates beside each other join as texts (the file's dates are texts).
CREATE OR REPLACE FUNCTION orv__add_tt(a text, b text) RETURNS citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT (a || b)::citext $$;
CREATE OR REPLACE FUNCTION orv__add_td(a text, b timestamp) RETURNS citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT (a || orv__date_text(b))::citext $$;
CREATE OR REPLACE FUNCTION orv__add_dt(a timestamp, b text) RETURNS citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT (orv__date_text(a) || b)::citext $$;
CREATE OR REPLACE FUNCTION orv__add_dd(a timestamp, b timestamp) RETURNS citext
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT (orv__date_text(a) || orv__date_text(b))::citext $$;

-- Two dates (a text counts when it is a stored date) give the days between; two texts that read
-- as numbers subtract.
CREATE OR REPLACE FUNCTION orv__sub_dd(a timestamp, b timestamp) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__days_between(a, b) $$;
CREATE OR REPLACE FUNCTION orv__sub_tt(a text, b text) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    da timestamp := orv__storage_date(a);
    db timestamp := orv__storage_date(b);
BEGIN
    IF da IS NOT NULL AND db IS NOT NULL THEN
        RETURN orv__days_between(da, db);
    END IF;
    RETURN orv__fadd(orv__num(a), -orv__num(b));
END $$;
CREATE OR REPLACE FUNCTION orv__sub_td(a text, b timestamp) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    da timestamp := orv__storage_date(a);
BEGIN
    IF da IS NULL THEN
        PERFORM orv__mismatch();
    END IF;
    RETURN orv__days_between(da, b);
END $$;
CREATE OR REPLACE FUNCTION orv__sub_dt(a timestamp, b text) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    db timestamp := orv__storage_date(b);
BEGIN
    IF db IS NULL THEN
        PERFORM orv__mismatch();
    END IF;
    RETURN orv__days_between(a, db);
END $$;

-- a / b: "Division by zero" instead of Null, "Overflow" instead of infinity.
CREATE OR REPLACE FUNCTION orv__div(a float8, b float8) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF b = 0 THEN
        PERFORM orv__division_by_zero();
    END IF;
    IF abs(b) BETWEEN 1e-8 AND 1e8 AND abs(a) <= 1e300 AND (a = 0 OR abs(a) >= 1e-290) THEN
        RETURN a / b;
    END IF;
    BEGIN
        RETURN orv__finite(a / b);
    EXCEPTION WHEN numeric_value_out_of_range THEN
        IF SQLERRM LIKE '%underflow%' THEN
            RETURN CASE WHEN (a < 0) <> (b < 0) THEN '-0'::float8 ELSE 0::float8 END;
        END IF;
        PERFORM orv__overflow();
    END;
    RETURN NULL;
END $$;

-- \ and Mod round both operands to whole numbers first (a half to the even one).
CREATE OR REPLACE FUNCTION orv__whole_operand(v float8) RETURNS int8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    v := round(v);
    IF NOT abs(v) <= 9.2e18 THEN
        PERFORM orv__overflow();
    END IF;
    RETURN v::int8;
END $$;

CREATE OR REPLACE FUNCTION orv__idiv(a float8, b float8) RETURNS int8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    x int8 := orv__whole_operand(a);
    y int8 := orv__whole_operand(b);
BEGIN
    IF y = 0 THEN
        PERFORM orv__division_by_zero();
    END IF;
    RETURN CASE WHEN y = -1 THEN -x ELSE x / y END;
END $$;

CREATE OR REPLACE FUNCTION orv__mod(a float8, b float8) RETURNS int8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    x int8 := orv__whole_operand(a);
    y int8 := orv__whole_operand(b);
BEGIN
    IF y = 0 THEN
        PERFORM orv__division_by_zero();
    END IF;
    RETURN CASE WHEN y = -1 THEN 0 ELSE x % y END;
END $$;

CREATE OR REPLACE FUNCTION orv__pow(a float8, b float8) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF a < 0 AND b <> trunc(b) THEN
        PERFORM orv__invalid_call(false);
    END IF;
    IF a = 0 AND b < 0 THEN
        PERFORM orv__division_by_zero();
    END IF;
    IF a = 0 OR a IN ('Infinity'::float8, '-Infinity'::float8) OR abs(b * ln(abs(a))) < 700 THEN
        RETURN orv__finite(power(a, b));
    END IF;
    BEGIN
        RETURN orv__finite(power(a, b));
    EXCEPTION WHEN numeric_value_out_of_range THEN
        IF SQLERRM LIKE '%underflow%' THEN
            RETURN 0;
        END IF;
        PERFORM orv__overflow();
    END;
    RETURN NULL;
END $$;

-- a * b by the kinds of its operands: numbers multiply (whole numbers stay whole, numerics exact,
-- "Overflow" beyond 64 bits or a double); a text takes part as the number it reads as; a date is
-- a type mismatch.
CREATE OR REPLACE FUNCTION orv__fmul(a float8, b float8) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF (a = 0 OR abs(a) BETWEEN 1e-150 AND 1e150) AND (b = 0 OR abs(b) BETWEEN 1e-150 AND 1e150) THEN
        RETURN a * b;
    END IF;
    BEGIN
        RETURN orv__finite(a * b);
    EXCEPTION WHEN numeric_value_out_of_range THEN
        IF SQLERRM LIKE '%underflow%' THEN
            RETURN CASE WHEN (a < 0) <> (b < 0) THEN '-0'::float8 ELSE 0::float8 END;
        END IF;
        PERFORM orv__overflow();
    END;
    RETURN NULL;
END $$;

CREATE OR REPLACE FUNCTION orv__mul_ii(a int8, b int8) RETURNS int8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    r numeric;
BEGIN
    IF abs(a) < 3037000499 AND abs(b) < 3037000499 THEN
        RETURN a * b;
    END IF;
    r := a::numeric * b;
    IF r < -9223372036854775808 OR r > 9223372036854775807 THEN
        PERFORM orv__overflow();
    END IF;
    RETURN r::int8;
END $$;

DO $$
DECLARE
    k record;
    body text;
    result text;
BEGIN
    FOR k IN SELECT a.c AS ca, a.t AS ta, b.c AS cb, b.t AS tb
             FROM (VALUES ('i', 'int8'), ('n', 'numeric'), ('f', 'float8'), ('t', 'text'), ('d', 'timestamp')) a(c, t),
                  (VALUES ('i', 'int8'), ('n', 'numeric'), ('f', 'float8'), ('t', 'text'), ('d', 'timestamp')) b(c, t)
             WHERE NOT (a.c = 'i' AND b.c = 'i')
    LOOP
        IF k.ca = 'd' OR k.cb = 'd' THEN
            result := 'float8';
            body := format('SELECT orv__num(%s)', CASE WHEN k.ca = 'd' THEN 'a' ELSE 'b' END);
        ELSIF k.ca IN ('i', 'n') AND k.cb IN ('i', 'n') THEN
            result := 'numeric';
            body := 'SELECT a::numeric * b::numeric';
        ELSE
            result := 'float8';
            body := format('SELECT orv__fmul(%s, %s)',
                           CASE WHEN k.ca = 't' THEN 'orv__num(a)' ELSE 'a::float8' END,
                           CASE WHEN k.cb = 't' THEN 'orv__num(b)' ELSE 'b::float8' END);
        END IF;
        -- A text or a date beside Null is not read: the body, not inlined, runs only without one.
        IF k.ca IN ('t', 'd') OR k.cb IN ('t', 'd') THEN
            body := format('SELECT CASE WHEN a IS NOT NULL AND b IS NOT NULL THEN (%s) END', substr(body, 8));
        END IF;
        EXECUTE format('CREATE OR REPLACE FUNCTION orv__mul_%s%s(a %s, b %s) RETURNS %s LANGUAGE sql '
                       'IMMUTABLE STRICT PARALLEL SAFE AS $f$ %s $f$', k.ca, k.cb, k.ta, k.tb, result, body);
    END LOOP;
END $$;

-- Round(x [, places]): Jet's rounding, a half to the even digit (Round(2.5) is 2, Round(0.125, 2)
-- is 0.12), of the number as it reads (a double's shortest decimal form, so Round(2.675, 2) is
-- 2.68); whole numbers stay whole; fewer than 0 places is an invalid call.
CREATE OR REPLACE FUNCTION orv__round_places(places float8) RETURNS int
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF trunc(places) < 0 THEN
        PERFORM orv__invalid_call(false);
    END IF;
    RETURN least(trunc(places), 400)::int;
END $$;
CREATE OR REPLACE FUNCTION orv__round_i(x int8, places float8 DEFAULT 0) RETURNS int8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT CASE WHEN orv__round_places(places) >= 0 THEN x END $$;
CREATE OR REPLACE FUNCTION orv__round_n(x numeric, places float8 DEFAULT 0) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT round(orv__round_even(x, orv__round_places(places)), orv__round_places(places))
$$;
CREATE OR REPLACE FUNCTION orv__round_f(x float8, places float8 DEFAULT 0) RETURNS float8
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    p int := orv__round_places(places);
BEGIN
    IF x IN ('Infinity'::float8, '-Infinity'::float8, 'NaN'::float8) THEN
        PERFORM orv__overflow();
    END IF;
    RETURN orv__round_even(orv__shortest(x), p)::float8;
END $$;
CREATE OR REPLACE FUNCTION orv__round_t(x text, places float8 DEFAULT 0) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__round_f(orv__num(x), places) $$;
CREATE OR REPLACE FUNCTION orv__round_d(x timestamp, places float8 DEFAULT 0) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__num(x) $$;

-- ---- money --------------------------------------------------------------------------------------
-- Where a money column takes part the translation calls these instead of + - * and SUM: exact
-- arithmetic on amounts; a result beyond what a money column holds raises the money overflow.

CREATE OR REPLACE FUNCTION orv__money_result(v numeric) RETURNS orv_currency
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF v > -100000000000 AND v < 100000000000 THEN
        RETURN v;
    END IF;
    PERFORM orv__money_overflow(v);
    RETURN NULL;
END $$;

DO $$
DECLARE
    k record;
BEGIN
    FOR k IN SELECT a.c AS ca, a.t AS ta, b.c AS cb, b.t AS tb
             FROM (VALUES ('i', 'int8'), ('n', 'numeric'), ('f', 'float8')) a(c, t),
                  (VALUES ('i', 'int8'), ('n', 'numeric'), ('f', 'float8')) b(c, t)
    LOOP
        EXECUTE format('CREATE OR REPLACE FUNCTION orv__cadd_%s%s(a %s, b %s) RETURNS orv_currency LANGUAGE sql '
                       'IMMUTABLE PARALLEL SAFE AS '
                       '$f$ SELECT orv__money_result(orv__money_of(a) + orv__money_of(b)) $f$',
                       k.ca, k.cb, k.ta, k.tb);
        EXECUTE format('CREATE OR REPLACE FUNCTION orv__csub_%s%s(a %s, b %s) RETURNS orv_currency LANGUAGE sql '
                       'IMMUTABLE PARALLEL SAFE AS '
                       '$f$ SELECT orv__money_result(orv__money_of(a) - orv__money_of(b)) $f$',
                       k.ca, k.cb, k.ta, k.tb);
    END LOOP;
END $$;

-- An amount times a quantity as it reads, rounded once to the ten-thousandth, a half away from
-- zero.
CREATE OR REPLACE FUNCTION orv__cmul(amount numeric, quantity numeric) RETURNS orv_currency
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__money_result(round(amount * quantity, 4)) $$;

-- Sums, differences and products where an operand is already money (orv_currency, exact to the
-- ten-thousandth, which orv__money_of would give back as it is): PostgreSQL chooses these over the
-- overloads made at the end of this file for an argument of exactly that type, and they give those
-- overloads' answers without converting the amount again. The translation writes a run of sums as
-- orv_cadd(orv_cadd(orv_cadd(a, b), c), d)...; through the general overloads, SQL functions each
-- inlined into its caller, the planner simplified the whole run below every level again and tried
-- again at every level to inline orv__round_even over it (a run of 650 amounts took minutes to
-- plan, 200 thirteen seconds). Money with money, which such a run is made of, is therefore
-- PL/pgSQL, which the planner does not inline; the call costs about what the orv__money_result
-- call it replaces costs. Two amounts in range add to less than numeric(19,4) holds, so the
-- domain's check on the result raises the money overflow. With another number the function stays
-- SQL, inlined as before (as cheap for a + 1 over many rows), its result checked by
-- orv__money_result; the run below it is simplified once more for it, not again and again.
CREATE OR REPLACE FUNCTION orv_cadd(a orv_currency, b orv_currency) RETURNS orv_currency
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$ BEGIN RETURN a + b; END $$;
CREATE OR REPLACE FUNCTION orv_csub(a orv_currency, b orv_currency) RETURNS orv_currency
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$ BEGIN RETURN a - b; END $$;
DO $$
DECLARE
    k record;
BEGIN
    -- Each number's type, and the type orv__money_of and orv__quantity take it as.
    FOR k IN SELECT * FROM (VALUES ('int2', 'int8'), ('int4', 'int8'), ('int8', 'int8'),
                                   ('numeric', 'numeric'), ('float8', 'float8')) t(arg, conv) LOOP
        EXECUTE format('CREATE OR REPLACE FUNCTION orv_cadd(a orv_currency, b %1$s) RETURNS orv_currency '
                       'LANGUAGE sql IMMUTABLE PARALLEL SAFE AS '
                       '$f$ SELECT orv__money_result(a + orv__money_of(b::%2$s)) $f$;'
                       'CREATE OR REPLACE FUNCTION orv_cadd(a %1$s, b orv_currency) RETURNS orv_currency '
                       'LANGUAGE sql IMMUTABLE PARALLEL SAFE AS '
                       '$f$ SELECT orv__money_result(orv__money_of(a::%2$s) + b) $f$;'
                       'CREATE OR REPLACE FUNCTION orv_csub(a orv_currency, b %1$s) RETURNS orv_currency '
                       'LANGUAGE sql IMMUTABLE PARALLEL SAFE AS '
                       '$f$ SELECT orv__money_result(a - orv__money_of(b::%2$s)) $f$;'
                       'CREATE OR REPLACE FUNCTION orv_csub(a %1$s, b orv_currency) RETURNS orv_currency '
                       'LANGUAGE sql IMMUTABLE PARALLEL SAFE AS '
                       '$f$ SELECT orv__money_result(orv__money_of(a::%2$s) - b) $f$;'
                       'CREATE OR REPLACE FUNCTION orv_cmul(a orv_currency, b %1$s) RETURNS orv_currency '
                       'LANGUAGE sql IMMUTABLE PARALLEL SAFE AS '
                       '$f$ SELECT orv__cmul(a, orv__quantity(b::%2$s)) $f$',
                       k.arg, k.conv);
    END LOOP;
END $$;
CREATE OR REPLACE FUNCTION orv_cmul(a orv_currency, b orv_currency) RETURNS orv_currency
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    v numeric := round(a * b, 4);
BEGIN
    IF v > -100000000000 AND v < 100000000000 THEN RETURN v; END IF;
    PERFORM orv__money_overflow(v);
    RETURN NULL;
END $$;

-- The value a money column stores for what is written (the translation puts each value written
-- into a money column through orv_money): a whole number as it is, any other number (or a text
-- that reads as one) rounded to the ten-thousandth as CCur rounds it, a half away from zero (a
-- double by its product with 10000: 12.34565, the double just below, gives 12.3456); other text
-- and dates are a mismatch.
CREATE OR REPLACE FUNCTION orv__money_i(x int8) RETURNS orv_currency
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__money_result(x::numeric) $$;
CREATE OR REPLACE FUNCTION orv__money_n(x numeric) RETURNS orv_currency
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__money_result(round(x, 4)) $$;
CREATE OR REPLACE FUNCTION orv__money_f(x float8) RETURNS orv_currency
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF x IN ('Infinity'::float8, '-Infinity'::float8, 'NaN'::float8) OR abs(x) >= 9.2e14 THEN
        PERFORM orv__raise_money_overflow(orv__float_text(x));
    END IF;
    RETURN orv__money_result(orv__half_away(x * 10000.0)::int8::numeric * 0.0001);
END $$;
CREATE OR REPLACE FUNCTION orv__money_t(x text) RETURNS orv_currency
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__money_f(orv__num(x)) $$;
CREATE OR REPLACE FUNCTION orv__money_d(x timestamp) RETURNS orv_currency
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    PERFORM orv__mismatch();
    RETURN NULL;
END $$;

-- SUM over money: the exact total; Null when there are no amounts. Amounts from a money column
-- are exact already; a double is read as the amount it stands for.
CREATE OR REPLACE FUNCTION orv__csum_total(total numeric) RETURNS orv_currency
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__money_result(total) $$;
CREATE OR REPLACE FUNCTION orv__csum_add_text(total numeric, amount text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN amount IS NULL THEN total ELSE coalesce(total, 0) + orv__money_of(amount) END
$$;
CREATE OR REPLACE FUNCTION orv__csum_add_float(total numeric, amount float8) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN amount IS NULL THEN total ELSE coalesce(total, 0) + orv__money_of(amount) END
$$;

CREATE OR REPLACE AGGREGATE orv_csum(numeric) (
    SFUNC = numeric_add, STYPE = numeric, FINALFUNC = orv__csum_total,
    COMBINEFUNC = numeric_add, PARALLEL = SAFE
);
CREATE OR REPLACE AGGREGATE orv_csum(float8) (
    SFUNC = orv__csum_add_float, STYPE = numeric, FINALFUNC = orv__csum_total,
    COMBINEFUNC = numeric_add, PARALLEL = SAFE
);
CREATE OR REPLACE AGGREGATE orv_csum(text) (
    SFUNC = orv__csum_add_text, STYPE = numeric, FINALFUNC = orv__csum_total,
    COMBINEFUNC = numeric_add, PARALLEL = SAFE
);

-- AVG over money: the exact mean of the amounts rounded to the ten-thousandth, a half away from
-- zero; Null when there are none. The state is the total in ten-thousandths and the count.
CREATE OR REPLACE FUNCTION orv__cavg_add(state numeric[], amount numeric) RETURNS numeric[]
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN amount IS NULL THEN state ELSE ARRAY[state[1] + orv__money_of(amount) * 10000, state[2] + 1] END
$$;
CREATE OR REPLACE FUNCTION orv__cavg_add_float(state numeric[], amount float8) RETURNS numeric[]
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN amount IS NULL THEN state ELSE ARRAY[state[1] + orv__money_of(amount) * 10000, state[2] + 1] END
$$;
CREATE OR REPLACE FUNCTION orv__cavg_add_text(state numeric[], amount text) RETURNS numeric[]
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN amount IS NULL THEN state ELSE ARRAY[state[1] + orv__money_of(amount) * 10000, state[2] + 1] END
$$;
CREATE OR REPLACE FUNCTION orv__cavg_combine(a numeric[], b numeric[]) RETURNS numeric[]
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT ARRAY[a[1] + b[1], a[2] + b[2]] $$;
CREATE OR REPLACE FUNCTION orv__cavg_final(state numeric[]) RETURNS orv_currency
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN state[2] = 0 THEN NULL
                ELSE orv__money_result(sign(state[1]) * div(2 * abs(state[1]) + state[2], 2 * state[2]) * 0.0001) END
$$;

CREATE OR REPLACE AGGREGATE orv_cavg(numeric) (
    SFUNC = orv__cavg_add, STYPE = numeric[], INITCOND = '{0,0}', FINALFUNC = orv__cavg_final,
    COMBINEFUNC = orv__cavg_combine, PARALLEL = SAFE
);
CREATE OR REPLACE AGGREGATE orv_cavg(float8) (
    SFUNC = orv__cavg_add_float, STYPE = numeric[], INITCOND = '{0,0}', FINALFUNC = orv__cavg_final,
    COMBINEFUNC = orv__cavg_combine, PARALLEL = SAFE
);
CREATE OR REPLACE AGGREGATE orv_cavg(text) (
    SFUNC = orv__cavg_add_text, STYPE = numeric[], INITCOND = '{0,0}', FINALFUNC = orv__cavg_final,
    COMBINEFUNC = orv__cavg_combine, PARALLEL = SAFE
);

-- ---- dates --------------------------------------------------------------------------------------
-- Dates arrive as timestamps (a day number or a text that reads as a date converted); results
-- are timestamps rounded to the second, "Overflow" outside Jet's dates.

CREATE OR REPLACE FUNCTION orv__year(d timestamp) RETURNS int4
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT extract(year FROM d)::int4 $$;
CREATE OR REPLACE FUNCTION orv__month(d timestamp) RETURNS int4
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT extract(month FROM d)::int4 $$;
CREATE OR REPLACE FUNCTION orv__day(d timestamp) RETURNS int4
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT extract(day FROM d)::int4 $$;
CREATE OR REPLACE FUNCTION orv__hour(d timestamp) RETURNS int4
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT extract(hour FROM d)::int4 $$;
CREATE OR REPLACE FUNCTION orv__minute(d timestamp) RETURNS int4
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT extract(minute FROM d)::int4 $$;
CREATE OR REPLACE FUNCTION orv__second(d timestamp) RETURNS int4
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT floor(extract(second FROM d))::int4 $$;
-- 1 is Sunday.
CREATE OR REPLACE FUNCTION orv__weekday(d timestamp) RETURNS int4
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT extract(dow FROM d)::int4 + 1 $$;

-- The date read from the station's clock: now, today at midnight, the time on 1899-12-30.
CREATE OR REPLACE FUNCTION orv_now() RETURNS timestamp
LANGUAGE sql VOLATILE PARALLEL SAFE AS $$ SELECT date_trunc('second', clock_timestamp()::timestamp) $$;
CREATE OR REPLACE FUNCTION orv_date() RETURNS timestamp
LANGUAGE sql VOLATILE PARALLEL SAFE AS $$ SELECT date_trunc('day', clock_timestamp()::timestamp) $$;
CREATE OR REPLACE FUNCTION orv_time() RETURNS timestamp
LANGUAGE sql VOLATILE PARALLEL SAFE AS $$
    SELECT timestamp '1899-12-30' + date_trunc('second', clock_timestamp()::timestamp)::time
$$;

-- Jet's interval names, without regard to case and blanks around them.
CREATE OR REPLACE FUNCTION orv__interval(iv text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    t text := lower(orv__trim(coalesce(iv, '')));
BEGIN
    IF t NOT IN ('yyyy', 'q', 'm', 'y', 'd', 'w', 'ww', 'h', 'n', 's') THEN
        PERFORM orv__invalid_call();
    END IF;
    RETURN t;
END $$;

-- The date `months` months on, the day kept where the month has it (else its last day). The
-- caller checks the result against Jet's dates; far beyond them this says "Overflow" itself.
CREATE OR REPLACE FUNCTION orv__add_months(d timestamp, months float8) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    total float8 := extract(year FROM d) * 12 + extract(month FROM d) - 1 + months;
    y int;
    m int;
    last int;
BEGIN
    IF total < 12 OR total >= 20000 * 12 THEN
        PERFORM orv__overflow();
    END IF;
    y := floor(total / 12)::int;
    m := (total - y * 12)::int + 1;
    last := extract(day FROM make_date(y, m, 1) + interval '1 month' - interval '1 day')::int;
    RETURN make_date(y, m, least(extract(day FROM d)::int, last)) + d::time;
END $$;

-- DateAdd(interval, number, date) with the intervals yyyy q m y d w ww h n s.
CREATE OR REPLACE FUNCTION orv__dateadd(iv text, n float8, d timestamp) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    unit text;
    k float8;
    days float8;
BEGIN
    IF n IS NULL OR d IS NULL THEN
        RETURN NULL;
    END IF;
    unit := orv__interval(iv);
    k := trunc(n);
    days := CASE unit WHEN 'yyyy' THEN 366 WHEN 'q' THEN 92 WHEN 'm' THEN 31 WHEN 'ww' THEN 7
                      WHEN 'h' THEN 1.0 / 24 WHEN 'n' THEN 1.0 / 1440 WHEN 's' THEN 1.0 / 86400 ELSE 1 END;
    -- A count that carries the date past the ten thousand years Jet holds overflows at once.
    IF k IN ('Infinity'::float8, '-Infinity'::float8, 'NaN'::float8) OR abs(k) * days > 3615900 THEN
        PERFORM orv__overflow();
    END IF;
    IF unit IN ('yyyy', 'q', 'm') THEN
        RETURN orv__datenorm(orv__add_months(d, k * CASE unit WHEN 'yyyy' THEN 12 WHEN 'q' THEN 3 ELSE 1 END));
    END IF;
    RETURN orv__date_of_number(orv__day_number(d) + k * days);
END $$;

-- The whole number at or below x / y.
CREATE OR REPLACE FUNCTION orv__floor_div(x int8, y int8) RETURNS int8
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT floor(x::numeric / y)::int8 $$;

-- DateDiff(interval, date1, date2): the interval boundaries crossed from date1 to date2 (weeks
-- "ww" counted from Sunday).
CREATE OR REPLACE FUNCTION orv__datediff(iv text, a timestamp, b timestamp) RETURNS int8
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    unit text;
    day_a int8;
    day_b int8;
    sec_a int8;
    sec_b int8;
BEGIN
    IF a IS NULL OR b IS NULL THEN
        RETURN NULL;
    END IF;
    unit := orv__interval(iv);
    day_a := a::date - date '1899-12-30';
    day_b := b::date - date '1899-12-30';
    sec_a := day_a * 86400 + extract(epoch FROM a::time)::int8;
    sec_b := day_b * 86400 + extract(epoch FROM b::time)::int8;
    RETURN CASE unit
        WHEN 'yyyy' THEN extract(year FROM b) - extract(year FROM a)
        WHEN 'q' THEN (extract(year FROM b) * 4 + (extract(month FROM b)::int - 1) / 3)
                      - (extract(year FROM a) * 4 + (extract(month FROM a)::int - 1) / 3)
        WHEN 'm' THEN (extract(year FROM b) * 12 + extract(month FROM b))
                      - (extract(year FROM a) * 12 + extract(month FROM a))
        WHEN 'w' THEN (day_b - day_a) / 7
        WHEN 'ww' THEN orv__floor_div(day_b + 6, 7) - orv__floor_div(day_a + 6, 7)
        WHEN 'h' THEN orv__floor_div(sec_b, 3600) - orv__floor_div(sec_a, 3600)
        WHEN 'n' THEN orv__floor_div(sec_b, 60) - orv__floor_div(sec_a, 60)
        WHEN 's' THEN sec_b - sec_a
        ELSE day_b - day_a END;
END $$;

-- The fourth argument (the first day of the week) is taken and left aside, as the file does.
CREATE OR REPLACE FUNCTION orv__datediff4(iv text, a timestamp, b timestamp, firstday float8) RETURNS int8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT orv__datediff(iv, a, b) $$;

-- DatePart(interval, date) with yyyy q m y d w h n s.
CREATE OR REPLACE FUNCTION orv__datepart(iv text, d timestamp) RETURNS int8
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    unit text;
BEGIN
    IF d IS NULL THEN
        RETURN NULL;
    END IF;
    unit := orv__interval(iv);
    IF unit = 'ww' THEN
        PERFORM orv__invalid_call();
    END IF;
    RETURN CASE unit
        WHEN 'yyyy' THEN extract(year FROM d)
        WHEN 'q' THEN (extract(month FROM d)::int - 1) / 3 + 1
        WHEN 'm' THEN extract(month FROM d)
        WHEN 'y' THEN extract(doy FROM d)
        WHEN 'd' THEN extract(day FROM d)
        WHEN 'w' THEN extract(dow FROM d) + 1
        WHEN 'h' THEN extract(hour FROM d)
        WHEN 'n' THEN extract(minute FROM d)
        ELSE floor(extract(second FROM d)) END;
END $$;

-- DateSerial(year, month, day): months and days beyond their range carry over; a year below 30
-- is in this century, below 100 in the last.
CREATE OR REPLACE FUNCTION orv_dateserial(y float8, m float8, d float8) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    yy int8 := orv__count(y);
    mm int8 := orv__count(m);
    dd int8 := orv__count(d);
BEGIN
    IF y IS NULL OR m IS NULL OR d IS NULL THEN
        RETURN NULL;
    END IF;
    IF yy < 0 OR yy > 9999 OR abs(mm) > 120000 OR abs(dd) > 4000000 THEN
        PERFORM orv__overflow();
    END IF;
    yy := CASE WHEN yy < 30 THEN yy + 2000 WHEN yy < 100 THEN yy + 1900 ELSE yy END;
    RETURN orv__date_of_number(orv__day_number(orv__add_months(make_date(yy::int, 1, 1), mm - 1)) + (dd - 1));
END $$;

-- A value written into a date column, in the stored form; "Overflow" outside Jet's dates.
CREATE OR REPLACE FUNCTION orv__datenorm(d timestamp) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF NOT orv__in_date_range(orv__day_number(d)) THEN
        PERFORM orv__overflow();
    END IF;
    RETURN d;
END $$;

-- A date in its stored text, for comparing dates written in different ways; any other value as
-- it is.
CREATE OR REPLACE FUNCTION orv__datekey_f(x float8) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN orv__in_date_range(x) THEN orv__date_text(orv__date_of_number(x)) ELSE orv__float_text(x) END
$$;
CREATE OR REPLACE FUNCTION orv__datekey_i(x int8) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__datekey_f(x) $$;
CREATE OR REPLACE FUNCTION orv__datekey_n(x numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__datekey_f(x) $$;
CREATE OR REPLACE FUNCTION orv__datekey_t(x text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT coalesce(orv__date_text(orv__read_date(x)), x) $$;
CREATE OR REPLACE FUNCTION orv__datekey_d(x timestamp) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT orv__date_text(x) $$;

-- ---- Format: numbers ----------------------------------------------------------------------------
-- The platform's picture language for numbers (FormatFloat): sections "positive;negative;zero";
-- "0" a digit always shown, "#" a digit shown when significant, the first "." the decimal point,
-- any "," thousands grouping, "E+" "E-" "e+" "e-" and up to four "0" scientific notation, '...'
-- and "..." literal text; every other character as it stands. Digits are rounded a half away
-- from zero at the last placeholder. The format is taken as an array of its characters.

-- The index just past the quoted literal that starts at i.
CREATE OR REPLACE FUNCTION orv__skip_quoted(f text[], i int) RETURNS int
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    n int := coalesce(array_length(f, 1), 0);
    j int := i + 1;
BEGIN
    WHILE j <= n AND f[j] <> f[i] LOOP
        j := j + 1;
    END LOOP;
    RETURN CASE WHEN j > n THEN n + 1 ELSE j + 1 END;
END $$;

-- The range [b, e) of section `idx` (0, 1 or 2); empty (b = e) when there is none.
CREATE OR REPLACE FUNCTION orv__find_section(f text[], idx int, OUT b int, OUT e int)
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    n int := coalesce(array_length(f, 1), 0);
    i int := 1;
    cur int := 0;
    start int := 1;
BEGIN
    WHILE i <= n LOOP
        IF f[i] IN ('"', '''') THEN
            i := orv__skip_quoted(f, i);
            CONTINUE;
        END IF;
        IF f[i] = ';' THEN
            EXIT WHEN cur = idx;
            cur := cur + 1;
            start := i + 1;
            EXIT WHEN cur > 2;
        END IF;
        i := i + 1;
    END LOOP;
    IF cur <> idx THEN
        b := n + 1;
        e := n + 1;
    ELSE
        b := start;
        e := i;
    END IF;
END $$;

-- What a section asks for.
CREATE OR REPLACE FUNCTION orv__scan_section(f text[], b int, e int,
    OUT digit_count int, OUT decimal_index int, OUT mandatory_int int, OUT mandatory_frac int,
    OUT thousands boolean, OUT scientific boolean)
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    first_zero int := -1;
    last_zero int := -1;
    i int := b;
BEGIN
    digit_count := 0;
    decimal_index := -1;
    thousands := false;
    scientific := false;
    WHILE i < e LOOP
        IF f[i] IN ('"', '''') THEN
            i := least(orv__skip_quoted(f, i), e);
            CONTINUE;
        END IF;
        IF f[i] = '#' THEN
            digit_count := digit_count + 1;
        ELSIF f[i] = '0' THEN
            IF first_zero < 0 THEN first_zero := digit_count; END IF;
            digit_count := digit_count + 1;
            last_zero := digit_count;
        ELSIF f[i] = '.' THEN
            IF decimal_index < 0 THEN decimal_index := digit_count; END IF;
        ELSIF f[i] = ',' THEN
            thousands := true;
        ELSIF NOT scientific AND f[i] IN ('E', 'e') AND i + 1 < e AND f[i + 1] IN ('+', '-') THEN
            scientific := true;
            i := i + 2;
            WHILE i < e AND f[i] = '0' LOOP i := i + 1; END LOOP;
            CONTINUE;
        END IF;
        i := i + 1;
    END LOOP;
    IF decimal_index < 0 THEN decimal_index := digit_count; END IF;
    mandatory_int := CASE WHEN first_zero >= 0 THEN greatest(decimal_index - first_zero, 0) ELSE 0 END;
    mandatory_frac := CASE WHEN last_zero >= 0 THEN greatest(last_zero - decimal_index, 0) ELSE 0 END;
END $$;

-- Writes the section [b, e) with the digits (0.digits x 10^exp) already rounded for it.
CREATE OR REPLACE FUNCTION orv__write_section(f text[], b int, e int, s record, digits text, exp int)
RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    out text := '';
    cnt int := length(digits);
    frac_places int := s.digit_count - s.decimal_index;
    int_digits int;
    frac_shown int;
    placeholder int := 0;
    exponent_done boolean := false;
    i int := b;
    j int;
    text_end int;
    position int;
    place int;
    idx int;
    p int;
    force_plus boolean;
    min_digits int;
    x int;
BEGIN
    IF s.scientific THEN
        int_digits := s.decimal_index;
        frac_shown := least(greatest(greatest(cnt - s.decimal_index, 0), s.mandatory_frac), frac_places);
    ELSE
        int_digits := greatest(exp, 0);
        frac_shown := least(greatest(greatest(cnt - exp, 0), s.mandatory_frac), frac_places);
    END IF;
    WHILE i < e LOOP
        IF f[i] IN ('"', '''') THEN
            j := least(orv__skip_quoted(f, i), e);
            text_end := CASE WHEN j > i + 1 AND f[j - 1] = f[i] THEN j - 1 ELSE j END;
            out := out || array_to_string(f[i + 1:text_end - 1], '');
            i := j;
            CONTINUE;
        END IF;
        IF f[i] IN ('0', '#') THEN
            idx := placeholder;
            placeholder := placeholder + 1;
            i := i + 1;
            IF idx = 0 AND NOT s.scientific THEN
                -- Integer digits the placeholders have no room for go in front.
                p := int_digits;
                WHILE p > s.decimal_index LOOP
                    x := int_digits - p + 1;
                    out := out || CASE WHEN x BETWEEN 1 AND cnt THEN substr(digits, x, 1) ELSE '0' END;
                    IF s.thousands AND p > 1 AND (p - 1) % 3 = 0 THEN out := out || ','; END IF;
                    p := p - 1;
                END LOOP;
                IF s.decimal_index = 0 AND frac_shown > 0 THEN out := out || '.'; END IF;
            END IF;
            IF idx < s.decimal_index THEN
                position := s.decimal_index - idx;
                IF s.scientific OR position <= int_digits OR position <= s.mandatory_int THEN
                    x := CASE WHEN s.scientific THEN s.decimal_index - position ELSE int_digits - position END + 1;
                    out := out || CASE WHEN x BETWEEN 1 AND cnt THEN substr(digits, x, 1) ELSE '0' END;
                    IF s.thousands AND position > 1 AND (position - 1) % 3 = 0 THEN out := out || ','; END IF;
                END IF;
                IF position = 1 AND frac_shown > 0 THEN out := out || '.'; END IF;
                CONTINUE;
            END IF;
            place := idx - s.decimal_index + 1;
            IF idx = 0 AND s.scientific AND frac_shown > 0 THEN out := out || '.'; END IF;
            IF place <= frac_shown THEN
                x := CASE WHEN s.scientific THEN s.decimal_index + place - 1 ELSE exp + place - 1 END + 1;
                out := out || CASE WHEN x BETWEEN 1 AND cnt THEN substr(digits, x, 1) ELSE '0' END;
            END IF;
            CONTINUE;
        END IF;
        IF f[i] IN ('.', ',') THEN
            i := i + 1;
            CONTINUE;
        END IF;
        IF s.scientific AND NOT exponent_done AND f[i] IN ('E', 'e') AND i + 1 < e AND f[i + 1] IN ('+', '-') THEN
            exponent_done := true;
            out := out || f[i];
            force_plus := f[i + 1] = '+';
            i := i + 2;
            min_digits := 0;
            WHILE i < e AND f[i] = '0' LOOP
                min_digits := min_digits + 1;
                i := i + 1;
            END LOOP;
            min_digits := least(greatest(min_digits, 1), 4);
            x := CASE WHEN cnt = 0 THEN 0 ELSE exp - s.decimal_index END;
            IF x < 0 THEN
                out := out || '-';
            ELSIF force_plus THEN
                out := out || '+';
            END IF;
            out := out || lpad(abs(x)::text, greatest(min_digits, length(abs(x)::text)), '0');
            CONTINUE;
        END IF;
        out := out || f[i];
        i := i + 1;
    END LOOP;
    RETURN out;
END $$;

-- FormatFloat(format, number): the number is xn when it is not Null (exact), else xf.
CREATE OR REPLACE FUNCTION orv__format_number(fmt text, xf float8, xn numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    f text[] := regexp_split_to_array(coalesce(fmt, ''), '');
    sgn int := CASE WHEN xn IS NOT NULL THEN sign(xn)::int ELSE sign(xf)::int END;
    idx int;
    pos record;
    sec record;
    scan record;
    d record;
    dneg boolean;
    ddigits text;
    dexp int;
BEGIN
    IF fmt = '' THEN
        f := ARRAY[]::text[];
    END IF;
    IF xn IS NULL AND xf IN ('Infinity'::float8, '-Infinity'::float8, 'NaN'::float8) THEN
        RETURN orv__float_text(xf);
    END IF;
    idx := CASE WHEN sgn > 0 THEN 0 WHEN sgn < 0 THEN 1 ELSE 2 END;
    pos := orv__find_section(f, 0);
    IF pos.b = pos.e THEN
        d := orv__decimal(xf, xn, 15, 9999);
        RETURN orv__general_text(d.neg, d.digits, d.exp, 15);
    END IF;
    FOR pass IN 1..2 LOOP
        sec := pos;
        IF idx > 0 THEN
            sec := orv__find_section(f, idx);
            IF sec.b = sec.e THEN sec := pos; END IF;
        END IF;
        scan := orv__scan_section(f, sec.b, sec.e);
        IF pass = 2 THEN
            dneg := false;
            ddigits := '';
            dexp := 0;
            EXIT;
        END IF;
        IF scan.scientific THEN
            d := orv__decimal(xf, xn, least(greatest(scan.digit_count, 1), 18), 9999);
        ELSE
            d := orv__decimal(xf, xn, 18, scan.digit_count - scan.decimal_index);
        END IF;
        dneg := d.neg;
        ddigits := d.digits;
        dexp := d.exp;
        -- A value that rounds to zero is shown by the zero section, never with a "-".
        EXIT WHEN ddigits <> '' OR idx = 2;
        idx := 2;
    END LOOP;
    IF NOT scan.scientific AND dexp > 18 THEN
        d := orv__decimal(xf, xn, 15, 9999);
        RETURN orv__general_text(d.neg, d.digits, d.exp, 15);
    END IF;
    RETURN CASE WHEN dneg AND sec.b = pos.b THEN '-' ELSE '' END
           || orv__write_section(f, sec.b, sec.e, scan, ddigits, dexp);
END $$;

-- ---- Format: dates ------------------------------------------------------------------------------
-- The platform's date pictures (FormatDateTime): c d dd ddd dddd ddddd dddddd e ee m mm mmm mmmm
-- yy yyyy h hh n nn s ss z zzz t tt am/pm a/p ampm / : and quoted literals; m right after an h
-- is minutes. The settings are the program's: short date yyyy-MM-dd, long date yyyy'年'M'月'd'日',
-- short time hh:nn, long time hh:nn:ss, "-" and ":" as separators, English names.

-- The number with at least `digits` digits.
CREATE OR REPLACE FUNCTION orv__pad(v int, digits int) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT lpad(v::text, greatest(digits, length(v::text)), '0') $$;

CREATE OR REPLACE FUNCTION orv__format_date(fmt text, t timestamp, level int DEFAULT 0) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    f text[] := regexp_split_to_array(fmt, '');
    n int := CASE WHEN fmt = '' THEN 0 ELSE array_length(f, 1) END;
    out text := '';
    i int := 1;
    j int;
    cnt int;
    starter text;
    token text;
    last_token text := ' ';
    yr int := extract(year FROM t);
    mo int := extract(month FROM t);
    dy int := extract(day FROM t);
    hr int := extract(hour FROM t);
    mi int := extract(minute FROM t);
    se int := floor(extract(second FROM t));
    ms int := floor(extract(microseconds FROM t)::numeric / 1000)::int % 1000;
    dow int := extract(dow FROM t) + 1;
    h int;
    twelve boolean;
    quoted boolean;
    rest text;
    short_months text[] := ARRAY['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
    long_months text[] := ARRAY['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
                                'September', 'October', 'November', 'December'];
    short_days text[] := ARRAY['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
    long_days text[] := ARRAY['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];
    short_date constant text := 'yyyy-MM-dd';
    long_date constant text := 'yyyy''年''M''月''d''日''';
    short_time constant text := 'hh:nn';
    long_time constant text := 'hh:nn:ss';
BEGIN
    IF n = 0 THEN
        IF level = 0 THEN
            fmt := 'c';
            f := ARRAY['c'];
            n := 1;
        ELSE
            RETURN '';
        END IF;
    END IF;
    WHILE i <= n LOOP
        starter := f[i];
        IF octet_length(starter) > 1 THEN
            out := out || starter;
            i := i + 1;
            CONTINUE;
        END IF;
        token := CASE WHEN starter COLLATE "C" BETWEEN 'a' AND 'z' THEN upper(starter) ELSE starter END;
        IF token COLLATE "C" BETWEEN 'A' AND 'Z' THEN
            IF token = 'M' AND last_token = 'H' THEN token := 'N'; END IF;
            last_token := token;
        END IF;
        cnt := 1;
        WHILE i + cnt <= n AND f[i + cnt] = starter LOOP cnt := cnt + 1; END LOOP;
        CASE token
        WHEN 'Y' THEN
            out := out || CASE WHEN cnt <= 2 THEN orv__pad(yr % 100, 2) ELSE orv__pad(yr, 4) END;
            i := i + cnt;
        WHEN 'M' THEN
            IF cnt <= 2 THEN
                out := out || orv__pad(mo, cnt);
            ELSE
                out := out || CASE WHEN cnt = 3 THEN short_months[mo] ELSE long_months[mo] END;
            END IF;
            i := i + cnt;
        WHEN 'D' THEN
            IF cnt <= 2 THEN
                out := out || orv__pad(dy, cnt);
            ELSIF cnt = 3 THEN
                out := out || short_days[dow];
            ELSIF cnt = 4 THEN
                out := out || long_days[dow];
            ELSIF level < 2 THEN
                out := out || orv__format_date(CASE WHEN cnt = 5 THEN short_date ELSE long_date END, t, level + 1);
            END IF;
            i := i + cnt;
        WHEN 'E' THEN
            out := out || orv__pad(yr, CASE WHEN cnt >= 2 THEN 2 ELSE 1 END);
            i := i + cnt;
        WHEN 'H' THEN
            i := i + cnt;
            -- On the 12-hour clock when an am/pm marker follows before the next hour.
            twelve := false;
            quoted := false;
            j := i;
            WHILE j <= n LOOP
                IF f[j] IN ('A', 'a') AND NOT quoted THEN
                    rest := lower(array_to_string(f[j:j + 4], ''));
                    twelve := rest LIKE 'am/pm%' OR rest LIKE 'a/p%' OR rest LIKE 'ampm%';
                    EXIT;
                END IF;
                EXIT WHEN f[j] IN ('H', 'h');
                IF f[j] IN ('''', '"') THEN quoted := NOT quoted; END IF;
                j := j + 1;
            END LOOP;
            h := hr;
            IF twelve THEN
                h := h % 12;
                IF h = 0 THEN h := 12; END IF;
            END IF;
            out := out || orv__pad(h, CASE WHEN cnt >= 2 THEN 2 ELSE 1 END);
        WHEN 'N' THEN
            out := out || orv__pad(mi, CASE WHEN cnt >= 2 THEN 2 ELSE 1 END);
            i := i + cnt;
        WHEN 'S' THEN
            out := out || orv__pad(se, CASE WHEN cnt >= 2 THEN 2 ELSE 1 END);
            i := i + cnt;
        WHEN 'Z' THEN
            out := out || orv__pad(ms, CASE WHEN cnt >= 3 THEN 3 ELSE 1 END);
            i := i + cnt;
        WHEN 'T' THEN
            IF level < 2 THEN
                out := out || orv__format_date(CASE WHEN cnt = 1 THEN short_time ELSE long_time END, t, level + 1);
            END IF;
            i := i + cnt;
        WHEN 'C' THEN
            IF level < 2 THEN
                out := out || orv__format_date(short_date, t, level + 1);
                IF hr <> 0 OR mi <> 0 OR se <> 0 THEN
                    out := out || ' ' || orv__format_date(long_time, t, level + 1);
                END IF;
            END IF;
            i := i + cnt;
        WHEN 'A' THEN
            rest := array_to_string(f[i:i + 4], '');
            IF lower(rest) LIKE 'am/pm%' THEN
                out := out || CASE WHEN hr >= 12 THEN substr(rest, 4, 2) ELSE substr(rest, 1, 2) END;
                i := i + 5;
            ELSIF lower(rest) LIKE 'a/p%' THEN
                out := out || CASE WHEN hr >= 12 THEN substr(rest, 3, 1) ELSE substr(rest, 1, 1) END;
                i := i + 3;
            ELSIF lower(rest) LIKE 'ampm%' THEN
                out := out || CASE WHEN hr >= 12 THEN 'PM' ELSE 'AM' END;
                i := i + 4;
            ELSE
                out := out || starter;
                i := i + 1;
            END IF;
        WHEN '/' THEN
            out := out || '-';
            i := i + 1;
        WHEN ':' THEN
            out := out || ':';
            i := i + 1;
        WHEN '''', '"' THEN
            j := i + 1;
            WHILE j <= n AND f[j] <> starter LOOP j := j + 1; END LOOP;
            out := out || array_to_string(f[i + 1:j - 1], '');
            i := j + 1;
        ELSE
            out := out || starter;
            i := i + 1;
        END CASE;
    END LOOP;
    RETURN out;
END $$;

-- ---- Format -------------------------------------------------------------------------------------
-- Format(value [, format]): the named formats first, then a pattern: a date pattern for a date
-- (or a number with a date pattern), a number pattern for a number; a text that is neither comes
-- back as it is.
--   General Number  the number as it is          Currency   the program's currency ("￥1,234.50")
--   Fixed           0.00                          Percent    the number times 100 with "0.00%"
--   Standard        #,##0.00                      Scientific 0.00E+00
--   Yes/No, True/False, On/Off                    by zero or not
--   General Date, Long Date, Medium Date, Short Date, Long Time, Medium Time, Short Time
-- The value comes as: its text, whether it is a date (and the date, and its day number), whether
-- it is a number (as a double, and exact when it is numeric), and its text as a number.

CREATE OR REPLACE FUNCTION orv__looks_like_date_format(fmt text) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT lower(fmt) ~ '[ydhn:]' OR (lower(fmt) LIKE '%m%' AND fmt !~ '[0#]')
$$;

CREATE OR REPLACE FUNCTION orv__format(txt text, is_date boolean, d timestamp, dn float8,
                                       is_num boolean, nf float8, nn numeric, num_text text, fmt text)
RETURNS citext
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    named text;
    date_format boolean := false;
    pattern text;
BEGIN
    fmt := coalesce(fmt, '');
    named := lower(orv__trim(fmt));
    pattern := CASE named WHEN 'fixed' THEN '0.00' WHEN 'standard' THEN '#,##0.00'
                          WHEN 'scientific' THEN '0.00E+00' END;
    IF pattern IS NOT NULL THEN
        IF NOT is_date AND NOT is_num THEN
            RETURN txt;
        END IF;
        IF is_date THEN
            RETURN orv__format_number(pattern, dn, NULL);
        END IF;
        RETURN orv__format_number(pattern, nf, nn);
    END IF;
    IF named IN ('general number', 'percent', 'currency', 'yes/no', 'true/false', 'on/off') THEN
        IF is_date THEN
            nf := dn;
            nn := NULL;
            num_text := orv__float_text(dn);
        ELSIF NOT is_num THEN
            RETURN txt;
        END IF;
        IF named = 'general number' THEN
            RETURN num_text;
        ELSIF named = 'percent' THEN
            RETURN orv__format_number('0.00', nf * 100.0, nn * 100) || '%';
        ELSIF named = 'currency' THEN
            RETURN orv__currency_text(nf, nn);
        END IF;
        RETURN CASE named
            WHEN 'yes/no' THEN CASE WHEN nf <> 0 THEN 'Yes' ELSE 'No' END
            WHEN 'true/false' THEN CASE WHEN nf <> 0 THEN 'True' ELSE 'False' END
            ELSE CASE WHEN nf <> 0 THEN 'On' ELSE 'Off' END END;
    END IF;
    date_format := true;
    CASE named
    WHEN 'general date' THEN fmt := '';
    WHEN 'short date' THEN fmt := 'yyyy-MM-dd';
    WHEN 'long date' THEN fmt := 'yyyy''年''M''月''d''日''';
    WHEN 'medium date' THEN fmt := 'dd-mmm-yy';
    WHEN 'short time' THEN fmt := 'hh:nn';
    WHEN 'medium time' THEN fmt := 'hh:nn AM/PM';
    WHEN 'long time' THEN fmt := 'hh:nn:ss';
    ELSE date_format := false;
    END CASE;
    IF is_date THEN
        RETURN orv__format_date(fmt, d);
    END IF;
    IF NOT is_num THEN
        RETURN txt;
    END IF;
    IF date_format OR (fmt <> '' AND orv__looks_like_date_format(fmt)) THEN
        IF NOT orv__in_date_range(nf) THEN
            PERFORM orv__overflow();
        END IF;
        RETURN orv__format_date(fmt, orv__moment_of_number(nf));
    END IF;
    IF fmt = '' THEN
        RETURN num_text;
    END IF;
    RETURN orv__format_number(fmt, nf, nn);
END $$;

CREATE OR REPLACE FUNCTION orv__format_i(x int8, fmt text DEFAULT '') RETURNS citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN x IS NULL THEN NULL
                ELSE orv__format(x::text, false, NULL, NULL, true, x::float8, NULL, x::text, fmt) END
$$;
CREATE OR REPLACE FUNCTION orv__format_n(x numeric, fmt text DEFAULT '') RETURNS citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN x IS NULL THEN NULL
                ELSE orv__format(orv__numeric_text(x), false, NULL, NULL, true, x::float8, x, orv__numeric_text(x),
                                 fmt) END
$$;
CREATE OR REPLACE FUNCTION orv__format_f(x float8, fmt text DEFAULT '') RETURNS citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN x IS NULL THEN NULL
                ELSE orv__format(orv__float_text(x), false, NULL, NULL, true, x, NULL, orv__float_text(x), fmt) END
$$;
CREATE OR REPLACE FUNCTION orv__format_t(x text, fmt text DEFAULT '') RETURNS citext
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    d timestamp := orv__read_date(x);
    n float8 := orv__read_number(x);
BEGIN
    IF x IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN orv__format(x, d IS NOT NULL AND n IS NULL, d, orv__day_number(d), n IS NOT NULL, n, NULL,
                       orv__float_text(n), fmt);
END $$;
CREATE OR REPLACE FUNCTION orv__format_d(x timestamp, fmt text DEFAULT '') RETURNS citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN x IS NULL THEN NULL
                ELSE orv__format(orv__date_text(x), true, orv__whole_second(x), orv__day_number(x),
                                 false, NULL, NULL, NULL, fmt) END
$$;

-- ---- Nz, IIf ------------------------------------------------------------------------------------

-- Nz(x): x, or "" for Null; a value that is not a text comes as its text (Jet's Nz in a query
-- gives "" for Null, which a number cannot hold).
CREATE OR REPLACE FUNCTION orv__nz1_t(x text) RETURNS citext
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT coalesce(x, '')::citext $$;
DO $$
DECLARE
    k record;
BEGIN
    FOR k IN SELECT * FROM (VALUES ('i', 'int8'), ('n', 'numeric'), ('f', 'float8'), ('d', 'timestamp')) a(c, t) LOOP
        EXECUTE format('CREATE OR REPLACE FUNCTION orv__nz1_%s(x %s) RETURNS citext LANGUAGE sql IMMUTABLE '
                       'PARALLEL SAFE AS $f$ SELECT coalesce(orv__str(x), '''')::citext $f$', k.c, k.t);
    END LOOP;
END $$;

-- Nz(x, y): x, or y for Null; numbers of two kinds widen to the one that holds both, a text or a
-- date beside another kind gives texts.
DO $$
DECLARE
    k record;
    result text;
    body text;
BEGIN
    FOR k IN SELECT a.c AS ca, a.t AS ta, b.c AS cb, b.t AS tb
             FROM (VALUES ('i', 'int8'), ('n', 'numeric'), ('f', 'float8'), ('t', 'text'), ('d', 'timestamp')) a(c, t),
                  (VALUES ('i', 'int8'), ('n', 'numeric'), ('f', 'float8'), ('t', 'text'), ('d', 'timestamp')) b(c, t)
    LOOP
        IF k.ca = k.cb AND k.ca <> 't' THEN
            result := k.ta;
        ELSIF k.ca IN ('i', 'n') AND k.cb IN ('i', 'n') THEN
            result := 'numeric';
        ELSIF k.ca IN ('i', 'n', 'f') AND k.cb IN ('i', 'n', 'f') THEN
            result := 'float8';
        ELSE
            result := 'citext';
        END IF;
        IF result = 'citext' THEN
            body := 'SELECT coalesce(orv__str(a), orv__str(b))::citext';
        ELSE
            body := format('SELECT coalesce(a::%s, b::%s)', result, result);
        END IF;
        EXECUTE format('CREATE OR REPLACE FUNCTION orv__nz_%s%s(a %s, b %s) RETURNS %s LANGUAGE sql IMMUTABLE '
                       'PARALLEL SAFE AS $f$ %s $f$', k.ca, k.cb, k.ta, k.tb, result, body);
    END LOOP;
END $$;

-- Whether a text is true as a condition: the number it starts with is not zero.
CREATE OR REPLACE FUNCTION orv__truth(s text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT coalesce(orv__c_number(substring(s FROM '^[ \t\n\r]*([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)'
                                                   '(?:[eE][+-]?[0-9]+)?)')), 0) <> 0
$$;

-- A truth joined by & (the translation writes (a > b) & '' as orv_concat(orv_yesno(a > b), '')):
-- Jet's Yes or No, -1 or 0.
CREATE OR REPLACE FUNCTION orv_yesno(c boolean) RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN c THEN -1 WHEN NOT c THEN 0 END $$;

-- IIf's condition as the translation writes IIf, CASE WHEN orv_truth(c) THEN a ELSE b END: a
-- truth as it is, a number when it is not zero, a text by the number it starts with, a date when
-- there is one. (A call of iif would not do: the planner works out the arguments of a function
-- that are constants before the call, the branch not taken too, where a CASE whose condition is a
-- constant false loses that branch first.)
CREATE OR REPLACE FUNCTION orv_truth(c boolean) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT c $$;
CREATE OR REPLACE FUNCTION orv_truth(c int8) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT c <> 0 $$;
CREATE OR REPLACE FUNCTION orv_truth(c numeric) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT c <> 0 $$;
CREATE OR REPLACE FUNCTION orv_truth(c float8) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT c <> 0 $$;
CREATE OR REPLACE FUNCTION orv_truth(c text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT orv__truth(c) $$;
CREATE OR REPLACE FUNCTION orv_truth(c timestamp) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT c IS NOT NULL $$;

-- IIf(condition, a, b) called as a function (the translation writes a CASE): a when the condition
-- is true (a comparison, or a number not zero), else b. The branches must have a common type.
CREATE OR REPLACE FUNCTION iif(c boolean, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN c THEN a ELSE b END $$;
CREATE OR REPLACE FUNCTION iif(c int8, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN c <> 0 THEN a ELSE b END $$;
CREATE OR REPLACE FUNCTION iif(c numeric, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN c <> 0 THEN a ELSE b END $$;
CREATE OR REPLACE FUNCTION iif(c float8, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN c <> 0 THEN a ELSE b END $$;
CREATE OR REPLACE FUNCTION iif(c text, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN orv__truth(c) THEN a ELSE b END $$;
CREATE OR REPLACE FUNCTION iif(c timestamp, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN c IS NOT NULL THEN a ELSE b END $$;

-- ---- the overloads ------------------------------------------------------------------------------
-- Each function the statements call gets one overload per kind of argument, made from a line of
-- the table below: its name, what each argument stands for, and its implementation. Each overload
-- converts its arguments and calls the implementation (it is inlined into the statement):
--   v  the value as it is, by kind: the implementation's name ends in a letter per v argument
--      (i whole number, n numeric, f double, t text, d date), e.g. orv__add_td
--   s  its text       n  its number     D  its date      M  an amount     Q  a quantity
--   c  a count (a number)               x  a text as it is (an interval's or a format's name)
-- The implementation named after "|" serves where the first has no implementation for those kinds.
-- Where the implementation gives Null for a Null argument (it is strict), a text or a date that
-- another argument's Null makes of no account is not converted either (Null / 'x' is Null, as on
-- the file, not a type mismatch): the overload tests its arguments for Null first.
-- Small integers get overloads of their own, so that they stay whole: PostgreSQL would otherwise
-- choose the double overload for them.
DO $$
DECLARE
    spec record;
    combo text[];
    roles text[];
    arg_types text[];
    impl_types text[];
    call_args text[];
    guards text[];
    classes text;
    impl_oid oid;
    impl_name text;
    k int;
    kinds constant jsonb := '{
        "v": [["int2","i","int8","$::int8"], ["int4","i","int8","$::int8"], ["int8","i","int8","$"],
              ["numeric","n","numeric","$"], ["float8","f","float8","$"], ["text","t","text","$"],
              ["timestamp","d","timestamp","$"]],
        "s": [["int8","","text","orv__str($)"], ["numeric","","text","orv__str($)"],
              ["float8","","text","orv__str($)"], ["text","","text","$"], ["timestamp","","text","orv__str($)"]],
        "n": [["float8","","float8","$"], ["text","","float8","orv__num($)"], ["timestamp","","float8","orv__num($)"]],
        "D": [["float8","","timestamp","orv__date($)"], ["text","","timestamp","orv__date($)"],
              ["timestamp","","timestamp","orv__date($)"]],
        "M": [["int8","","numeric","orv__money_of($)"], ["numeric","","numeric","orv__money_of($)"],
              ["float8","","numeric","orv__money_of($)"], ["text","","numeric","orv__money_of($)"],
              ["timestamp","","numeric","orv__money_of($)"]],
        "Q": [["int8","","numeric","orv__quantity($)"], ["numeric","","numeric","orv__quantity($)"],
              ["float8","","numeric","orv__quantity($)"], ["text","","numeric","orv__quantity($)"],
              ["timestamp","","numeric","orv__quantity($)"]],
        "c": [["float8","","float8","$"]],
        "x": [["text","","text","$"]]
    }';
    choice jsonb;
    n_combos int;
    idx int;
    rest int;
BEGIN
    FOR spec IN SELECT * FROM (VALUES
        ('orv_concat', 'ss', 'orv__concat'),
        ('orv_add', 'vv', 'orv__add_'), ('orv_sub', 'vv', 'orv__sub_'),
        ('orv_cadd', 'vv', 'orv__cadd_|orv__add_'), ('orv_csub', 'vv', 'orv__csub_|orv__sub_'),
        ('orv_cmul', 'MQ', 'orv__cmul'), ('orv_money', 'v', 'orv__money_'),
        ('orv_mul', 'vv', 'orv__mul_'),
        ('orv_round', 'v', 'orv__round_'), ('orv_round', 'vn', 'orv__round_'),
        ('orv_cformat', 'v', 'orv__format_'), ('orv_cformat', 'vx', 'orv__format_'),
        ('orv_div', 'nn', 'orv__div'), ('orv_idiv', 'nn', 'orv__idiv'), ('orv_mod', 'nn', 'orv__mod'),
        ('orv_pow', 'nn', 'orv__pow'),
        ('orv_nz', 'v', 'orv__nz1_'), ('orv_nz', 'vv', 'orv__nz_'),
        ('orv_format', 'v', 'orv__format_'), ('orv_format', 'vx', 'orv__format_'),
        ('orv_val', 's', 'orv__val'), ('orv_len', 's', 'orv__len'),
        ('orv_ucase', 's', 'orv__ucase'), ('orv_lcase', 's', 'orv__lcase'),
        ('orv_left', 'sc', 'orv__left'), ('orv_right', 'sc', 'orv__right'),
        ('orv_mid', 'sc', 'orv__mid2'), ('orv_mid', 'scc', 'orv__mid3'),
        ('orv_instr', 'ss', 'orv__instr2'), ('orv_instr', 'css', 'orv__instr_from'),
        ('orv_instr', 'xxc', 'orv__instr_compare'), ('orv_instr', 'cssc', 'orv__instr'),
        ('orv_year', 'D', 'orv__year'), ('orv_month', 'D', 'orv__month'), ('orv_day', 'D', 'orv__day'),
        ('orv_hour', 'D', 'orv__hour'), ('orv_minute', 'D', 'orv__minute'), ('orv_second', 'D', 'orv__second'),
        ('orv_weekday', 'D', 'orv__weekday'),
        ('orv_dateadd', 'xnD', 'orv__dateadd'),
        ('orv_datediff', 'xDD', 'orv__datediff'), ('orv_datediff', 'xDDc', 'orv__datediff4'),
        ('orv_datepart', 'xD', 'orv__datepart'),
        ('orv_cdate', 'D', 'orv__cdate'), ('orv_datenorm', 'D', 'orv__datenorm'), ('orv_datekey', 'v', 'orv__datekey_'),
        ('orv_cstr', 's', 'orv__cstr'), ('orv_cdbl', 'n', 'orv__cdbl'), ('orv_ccur', 'n', 'orv__ccur'),
        ('orv_clng', 'n', 'orv__clng'), ('orv_cint', 'n', 'orv__cint'), ('orv_cbool', 's', 'orv__cbool'),
        ('orv_int', 'n', 'orv__int'), ('orv_fix', 'n', 'orv__fix'), ('orv_sgn', 'n', 'orv__sgn'),
        ('orv_sqr', 'n', 'orv__sqr'), ('orv_log', 'n', 'orv__log'), ('orv_exp', 'n', 'orv__exp'),
        ('orv_sin', 'n', 'orv__sin'), ('orv_cos', 'n', 'orv__cos'), ('orv_tan', 'n', 'orv__tan'),
        ('orv_hex', 'n', 'orv__hex'), ('orv_abs', 'v', 'orv__abs_'), ('orv_neg', 'v', 'orv__neg_'),
        ('orv_not', 'n', 'orv__not'), ('orv_and', 'nn', 'orv__and'), ('orv_or', 'nn', 'orv__or'),
        ('orv_space', 'n', 'orv__space'), ('orv_string', 'nv', 'orv__string_'),
        ('orv_asc', 's', 'orv__asc'), ('orv_chr', 'c', 'orv__chr'),
        ('orv_strcomp', 'ss', 'orv__strcomp2'), ('orv_strcomp', 'ssc', 'orv__strcomp'),
        ('orv_likewild', 's', 'orv__likewild')
    ) t(name, roles, impl)
    LOOP
        roles := regexp_split_to_array(spec.roles, '');
        n_combos := 1;
        FOR k IN 1..array_length(roles, 1) LOOP
            n_combos := n_combos * jsonb_array_length(kinds -> roles[k]);
        END LOOP;
        FOR c IN 0..n_combos - 1 LOOP
            rest := c;
            arg_types := ARRAY[]::text[];
            impl_types := ARRAY[]::text[];
            call_args := ARRAY[]::text[];
            guards := ARRAY[]::text[];
            classes := '';
            FOR k IN 1..array_length(roles, 1) LOOP
                idx := rest % jsonb_array_length(kinds -> roles[k]);
                rest := rest / jsonb_array_length(kinds -> roles[k]);
                choice := kinds -> roles[k] -> idx;
                arg_types := arg_types || (choice ->> 0);
                classes := classes || (choice ->> 1);
                impl_types := impl_types || (choice ->> 2);
                call_args := call_args || replace(choice ->> 3, '$', '$' || k);
                -- A conversion that may refuse the value.
                IF (choice ->> 0) IN ('text', 'timestamp') AND (choice ->> 3) <> '$'
                   AND (choice ->> 3) NOT LIKE 'orv\_\_str(%' THEN
                    guards := guards || format('$%s IS NOT NULL', k);
                END IF;
            END LOOP;
            -- The implementation for these kinds (its later arguments may have defaults).
            impl_oid := NULL;
            FOREACH impl_name IN ARRAY string_to_array(spec.impl, '|') LOOP
                SELECT p.oid INTO impl_oid FROM pg_proc p
                WHERE p.proname = impl_name || CASE WHEN impl_name LIKE '%\_' THEN classes ELSE '' END
                  AND p.pronamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())
                  AND p.pronargs >= array_length(roles, 1)
                  AND p.pronargs - p.pronargdefaults <= array_length(roles, 1)
                  AND (SELECT array_agg(format_type(a, NULL) ORDER BY o)
                       FROM unnest((p.proargtypes::oid[])[0:array_length(roles, 1) - 1]) WITH ORDINALITY u(a, o))
                      = (SELECT array_agg(format_type(to_regtype(a), NULL) ORDER BY o)
                         FROM unnest(impl_types) WITH ORDINALITY u(a, o));
                EXIT WHEN impl_oid IS NOT NULL;
            END LOOP;
            IF impl_oid IS NULL THEN
                RAISE EXCEPTION 'No implementation % for %(%)', spec.impl, spec.name, array_to_string(arg_types, ', ');
            END IF;
            IF array_length(roles, 1) < 2 OR array_length(guards, 1) IS NULL
               OR NOT (SELECT proisstrict FROM pg_proc WHERE oid = impl_oid) THEN
                guards := ARRAY[]::text[];
            ELSE
                guards := ARRAY[]::text[];
                FOR k IN 1..array_length(roles, 1) LOOP
                    guards := guards || format('$%s IS NOT NULL', k);
                END LOOP;
            END IF;
            EXECUTE format('CREATE OR REPLACE FUNCTION %I(%s) RETURNS %s LANGUAGE sql %s PARALLEL SAFE '
                           'AS $f$ SELECT %s%s(%s)%s $f$',
                           spec.name, array_to_string(arg_types, ', '), pg_get_function_result(impl_oid),
                           CASE (SELECT provolatile FROM pg_proc WHERE oid = impl_oid)
                               WHEN 'i' THEN 'IMMUTABLE' WHEN 's' THEN 'STABLE' ELSE 'VOLATILE' END,
                           CASE WHEN array_length(guards, 1) IS NULL THEN ''
                                ELSE 'CASE WHEN ' || array_to_string(guards, ' AND ') || ' THEN ' END,
                           impl_oid::regproc, array_to_string(call_args, ', '),
                           CASE WHEN array_length(guards, 1) IS NULL THEN '' ELSE ' END' END);
        END LOOP;
    END LOOP;
END $$;

-- ---- runs of + and - ----------------------------------------------------------------------------
-- A long run of + and - is written as a chain of operators, one a step (JetSqlServerRuns.cpp):
-- "+#" orv_add, "-#" orv_sub, "+@" orv_cadd, "-@" orv_csub, one for each overload of the function
-- with two arguments, so that a step of the chain takes the overload the call would take and gives
-- its answer. The server reads a chain from the left without nesting; each step is a PL/pgSQL
-- function (the overload itself where it is one), which the planner does not inline into the next
-- as it would the SQL functions (the nested calls of a run of 650 took seconds to plan, 3,000 were
-- refused), and calls the overload. A text on the left comes as citext too (a step's text result
-- is one), so that no cast stands between a step and the next: a chain of 4,000 steps each with a
-- cast is deeper than the server takes an expression.
DO $$
DECLARE
    f record;
    l regtype;
    step text;
BEGIN
    FOR f IN SELECT p.oid, p.proname, p.proargtypes[0]::regtype AS a, p.proargtypes[1]::regtype AS b,
                    p.provolatile, lg.lanname
             FROM pg_proc p JOIN pg_language lg ON lg.oid = p.prolang
             WHERE p.proname IN ('orv_add', 'orv_sub', 'orv_cadd', 'orv_csub') AND p.pronargs = 2
               AND p.pronamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())
    LOOP
        FOREACH l IN ARRAY CASE WHEN f.a = 'text'::regtype THEN ARRAY[f.a, 'citext'::regtype] ELSE ARRAY[f.a] END
        LOOP
            step := f.proname;
            IF f.lanname <> 'plpgsql' OR l <> f.a THEN
                step := 'orv__step_' || substr(f.proname, 5);
                EXECUTE format('CREATE OR REPLACE FUNCTION %I(a %s, b %s) RETURNS %s LANGUAGE plpgsql %s PARALLEL SAFE '
                               'AS $f$ BEGIN RETURN %I(a::%s, b); END $f$',
                               step, l, f.b, pg_get_function_result(f.oid),
                               CASE f.provolatile WHEN 'i' THEN 'IMMUTABLE' WHEN 's' THEN 'STABLE' ELSE 'VOLATILE' END,
                               f.proname, f.a);
            END IF;
            IF NOT EXISTS (SELECT 1 FROM pg_operator o
                           WHERE o.oprname = CASE f.proname WHEN 'orv_add' THEN '+#' WHEN 'orv_sub' THEN '-#'
                                                            WHEN 'orv_cadd' THEN '+@' ELSE '-@' END
                             AND o.oprleft = l AND o.oprright = f.b
                             AND o.oprnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())) THEN
                EXECUTE format('CREATE OPERATOR %s (FUNCTION = %I, LEFTARG = %s, RIGHTARG = %s)',
                               CASE f.proname WHEN 'orv_add' THEN '+#' WHEN 'orv_sub' THEN '-#'
                                              WHEN 'orv_cadd' THEN '+@' ELSE '-@' END,
                               step, l, f.b);
            END IF;
        END LOOP;
    END LOOP;
END $$;

-- A run of amounts the server adds at once where its terms cannot reach the money bound, and a run
-- of whole numbers it adds at once in bigint, stand beside the run's exact road in the checking
-- build: the sum where the two are the same.
CREATE OR REPLACE FUNCTION orv__same_run(sum orv_currency, exact orv_currency) RETURNS orv_currency
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF sum IS DISTINCT FROM exact THEN
        RAISE EXCEPTION 'The sum of a run differs from its exact road''s: % and %.', sum, exact;
    END IF;
    RETURN sum;
END $$;
CREATE OR REPLACE FUNCTION orv__same_run(sum int8, exact int8) RETURNS int8
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF sum IS DISTINCT FROM exact THEN
        RAISE EXCEPTION 'The sum of a run differs from its exact road''s: % and %.', sum, exact;
    END IF;
    RETURN sum;
END $$;
