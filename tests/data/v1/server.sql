--
-- PostgreSQL database dump
--

\restrict KjIlCYUw1fWD0ob1oLchZme8Sr3kUF0Hb0bINChieUEEeg3eInw7O97OZIoKMr3

-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

--
-- Name: archive; Type: SCHEMA; Schema: -; Owner: -
--

CREATE SCHEMA archive;


--
-- Name: dalvoria_count_deleted(); Type: FUNCTION; Schema: public; Owner: -
--

CREATE FUNCTION public.dalvoria_count_deleted() RETURNS trigger
    LANGUAGE plpgsql
    AS $$ BEGIN UPDATE public.rowcounts SET n = n - (SELECT count(*) FROM old_rows) WHERE tablename = TG_ARGV[0]; RETURN NULL; END $$;


--
-- Name: dalvoria_count_inserted(); Type: FUNCTION; Schema: public; Owner: -
--

CREATE FUNCTION public.dalvoria_count_inserted() RETURNS trigger
    LANGUAGE plpgsql
    AS $$ BEGIN UPDATE public.rowcounts SET n = n + (SELECT count(*) FROM new_rows) WHERE tablename = TG_ARGV[0]; RETURN NULL; END $$;


--
-- Name: dalvoria_fold(text); Type: FUNCTION; Schema: public; Owner: -
--

CREATE FUNCTION public.dalvoria_fold(t text) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT lower(upper(t COLLATE "C.utf8")) $$;


SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: agency; Type: TABLE; Schema: archive; Owner: -
--

CREATE TABLE archive.agency (
    aid bigint NOT NULL,
    aname text,
    ashortname text,
    aaddress text,
    aaddress2 text,
    aphone text,
    aphone2 text,
    afax text,
    acontact text,
    anotes text,
    acategory bigint,
    acomm text,
    apct double precision,
    arate bigint,
    abilltax bigint DEFAULT 0 NOT NULL,
    CONSTRAINT agency_aaddress2_check CHECK ((char_length(aaddress2) <= 50)),
    CONSTRAINT agency_aaddress_check CHECK ((char_length(aaddress) <= 50)),
    CONSTRAINT agency_abilltax_check CHECK ((abilltax = ANY (ARRAY[(0)::bigint, (1)::bigint]))),
    CONSTRAINT agency_acontact_check CHECK ((char_length(acontact) <= 50)),
    CONSTRAINT agency_afax_check CHECK ((char_length(afax) <= 20)),
    CONSTRAINT agency_aname_check CHECK ((char_length(aname) <= 50)),
    CONSTRAINT agency_anotes_check CHECK ((char_length(anotes) <= 50)),
    CONSTRAINT agency_aphone2_check CHECK ((char_length(aphone2) <= 20)),
    CONSTRAINT agency_aphone_check CHECK ((char_length(aphone) <= 20)),
    CONSTRAINT agency_ashortname_check CHECK ((char_length(ashortname) <= 5))
);


--
-- Name: agencyemployee; Type: TABLE; Schema: archive; Owner: -
--

CREATE TABLE archive.agencyemployee (
    aeid bigint NOT NULL,
    aeagency bigint,
    aename text,
    aenotes text,
    CONSTRAINT agencyemployee_aename_check CHECK ((char_length(aename) <= 40)),
    CONSTRAINT agencyemployee_aenotes_check CHECK ((char_length(aenotes) <= 50))
);


--
-- Name: category; Type: TABLE; Schema: archive; Owner: -
--

CREATE TABLE archive.category (
    cid bigint NOT NULL,
    cname text,
    cshortname text,
    cdescription text,
    CONSTRAINT category_cdescription_check CHECK ((char_length(cdescription) <= 50)),
    CONSTRAINT category_cname_check CHECK ((char_length(cname) <= 30)),
    CONSTRAINT category_cshortname_check CHECK ((char_length(cshortname) <= 5))
);


--
-- Name: company; Type: TABLE; Schema: archive; Owner: -
--

CREATE TABLE archive.company (
    rowid bigint NOT NULL,
    cname text,
    ca1 text,
    ca2 text,
    ca3 text,
    cphone text,
    cfax text,
    cemail text,
    cwebsite text,
    cadditional text,
    ctaxrate double precision,
    csetting text,
    cresdescrip text,
    CONSTRAINT company_ca1_check CHECK ((char_length(ca1) <= 40)),
    CONSTRAINT company_ca2_check CHECK ((char_length(ca2) <= 40)),
    CONSTRAINT company_ca3_check CHECK ((char_length(ca3) <= 40)),
    CONSTRAINT company_cadditional_check CHECK ((char_length(cadditional) <= 50)),
    CONSTRAINT company_cemail_check CHECK ((char_length(cemail) <= 50)),
    CONSTRAINT company_cfax_check CHECK ((char_length(cfax) <= 20)),
    CONSTRAINT company_cname_check CHECK ((char_length(cname) <= 50)),
    CONSTRAINT company_cphone_check CHECK ((char_length(cphone) <= 20)),
    CONSTRAINT company_cresdescrip_check CHECK ((char_length(cresdescrip) <= 15)),
    CONSTRAINT company_csetting_check CHECK ((char_length(csetting) <= 14)),
    CONSTRAINT company_cwebsite_check CHECK ((char_length(cwebsite) <= 50))
);


--
-- Name: employee; Type: TABLE; Schema: archive; Owner: -
--

CREATE TABLE archive.employee (
    eid bigint NOT NULL,
    ename text,
    eaddress text,
    eaddress2 text,
    ephone text,
    ephone2 text,
    enotes text,
    elogin text,
    eword text,
    elevel bigint DEFAULT 0 NOT NULL,
    CONSTRAINT employee_eaddress2_check CHECK ((char_length(eaddress2) <= 50)),
    CONSTRAINT employee_eaddress_check CHECK ((char_length(eaddress) <= 50)),
    CONSTRAINT employee_elevel_check CHECK ((elevel = ANY (ARRAY[(0)::bigint, (1)::bigint]))),
    CONSTRAINT employee_elogin_check CHECK ((char_length(elogin) <= 20)),
    CONSTRAINT employee_ename_check CHECK ((char_length(ename) <= 40)),
    CONSTRAINT employee_enotes_check CHECK ((char_length(enotes) <= 50)),
    CONSTRAINT employee_ephone2_check CHECK ((char_length(ephone2) <= 20)),
    CONSTRAINT employee_ephone_check CHECK ((char_length(ephone) <= 20)),
    CONSTRAINT employee_eword_check CHECK ((char_length(eword) <= 255))
);


--
-- Name: groups; Type: TABLE; Schema: archive; Owner: -
--

CREATE TABLE archive.groups (
    gid bigint NOT NULL,
    gname text,
    gdescription text,
    gmaxpax bigint,
    CONSTRAINT groups_gdescription_check CHECK ((char_length(gdescription) <= 50)),
    CONSTRAINT groups_gname_check CHECK ((char_length(gname) <= 20))
);


--
-- Name: hotel; Type: TABLE; Schema: archive; Owner: -
--

CREATE TABLE archive.hotel (
    hid bigint NOT NULL,
    hname text,
    hshortname text,
    haddress1 text,
    haddress2 text,
    hphone text,
    hcontact text,
    CONSTRAINT hotel_haddress1_check CHECK ((char_length(haddress1) <= 50)),
    CONSTRAINT hotel_haddress2_check CHECK ((char_length(haddress2) <= 50)),
    CONSTRAINT hotel_hcontact_check CHECK ((char_length(hcontact) <= 40)),
    CONSTRAINT hotel_hname_check CHECK ((char_length(hname) <= 40)),
    CONSTRAINT hotel_hphone_check CHECK ((char_length(hphone) <= 20)),
    CONSTRAINT hotel_hshortname_check CHECK ((char_length(hshortname) <= 5))
);


--
-- Name: payment; Type: TABLE; Schema: archive; Owner: -
--

CREATE TABLE archive.payment (
    pid bigint NOT NULL,
    pname text,
    pdescrip text
);


--
-- Name: pickup; Type: TABLE; Schema: archive; Owner: -
--

CREATE TABLE archive.pickup (
    pid bigint NOT NULL,
    pname text,
    pdescrip text,
    CONSTRAINT pickup_pdescrip_check CHECK ((char_length(pdescrip) <= 50)),
    CONSTRAINT pickup_pname_check CHECK ((char_length(pname) <= 20))
);


--
-- Name: res; Type: TABLE; Schema: archive; Owner: -
--

CREATE TABLE archive.res (
    rid bigint NOT NULL,
    rdate text NOT NULL,
    rtourdate text NOT NULL,
    rday text,
    ragency bigint NOT NULL,
    ragencyemployee bigint,
    remployee bigint,
    rname text,
    rhotel bigint,
    rroom text,
    rphone text,
    rnumber text,
    rnotes text,
    rpickup bigint,
    rpickuppax bigint,
    rpickuplocation text,
    rpayment bigint,
    rsource bigint,
    radditional text,
    racharge bigint,
    rchdescrip text,
    rtotal bigint,
    rdeleted bigint DEFAULT 0 NOT NULL,
    CONSTRAINT res_radditional_check CHECK ((char_length(radditional) <= 15)),
    CONSTRAINT res_rchdescrip_check CHECK ((char_length(rchdescrip) <= 50)),
    CONSTRAINT res_rday_check CHECK ((char_length(rday) <= 3)),
    CONSTRAINT res_rdeleted_check CHECK ((rdeleted = ANY (ARRAY[(0)::bigint, (1)::bigint]))),
    CONSTRAINT res_rname_check CHECK ((char_length(rname) <= 100)),
    CONSTRAINT res_rnumber_check CHECK ((char_length(rnumber) <= 50)),
    CONSTRAINT res_rphone_check CHECK ((char_length(rphone) <= 50)),
    CONSTRAINT res_rpickuplocation_check CHECK ((char_length(rpickuplocation) <= 50)),
    CONSTRAINT res_rroom_check CHECK ((char_length(rroom) <= 10))
);


--
-- Name: res2; Type: TABLE; Schema: archive; Owner: -
--

CREATE TABLE archive.res2 (
    r2id bigint NOT NULL,
    r2link bigint,
    r2tour bigint,
    r2special bigint,
    r2descrip text,
    r2descrip2 text,
    r2pax bigint,
    r2price bigint,
    r2total bigint,
    r2time text,
    r2group bigint,
    r2amtcollect bigint,
    r2comm bigint,
    r2notes text,
    r2commpaid bigint DEFAULT 0 NOT NULL,
    r2datepaid text,
    r2checknum text,
    CONSTRAINT res2_r2checknum_check CHECK ((char_length(r2checknum) <= 15)),
    CONSTRAINT res2_r2commpaid_check CHECK ((r2commpaid = ANY (ARRAY[(0)::bigint, (1)::bigint]))),
    CONSTRAINT res2_r2notes_check CHECK ((char_length(r2notes) <= 100))
);


--
-- Name: source; Type: TABLE; Schema: archive; Owner: -
--

CREATE TABLE archive.source (
    sid bigint NOT NULL,
    sname text,
    sdescrip text,
    CONSTRAINT source_sdescrip_check CHECK ((char_length(sdescrip) <= 50)),
    CONSTRAINT source_sname_check CHECK ((char_length(sname) <= 30))
);


--
-- Name: special; Type: TABLE; Schema: archive; Owner: -
--

CREATE TABLE archive.special (
    sid bigint NOT NULL,
    stour bigint,
    sname text,
    sdescrip text,
    sprice bigint,
    snetprice bigint,
    sextinct bigint DEFAULT 0 NOT NULL,
    CONSTRAINT special_sdescrip_check CHECK ((char_length(sdescrip) <= 100)),
    CONSTRAINT special_sextinct_check CHECK ((sextinct = ANY (ARRAY[(0)::bigint, (1)::bigint]))),
    CONSTRAINT special_sname_check CHECK ((char_length(sname) <= 30))
);


--
-- Name: tour; Type: TABLE; Schema: archive; Owner: -
--

CREATE TABLE archive.tour (
    tid bigint NOT NULL,
    tname text,
    tshortname text,
    tdescrip text,
    tprice bigint,
    tcost bigint,
    tpersonlimit bigint,
    ttourlenght bigint,
    tnotes text,
    CONSTRAINT tour_tdescrip_check CHECK ((char_length(tdescrip) <= 50)),
    CONSTRAINT tour_tname_check CHECK ((char_length(tname) <= 50)),
    CONSTRAINT tour_tnotes_check CHECK ((char_length(tnotes) <= 100)),
    CONSTRAINT tour_tshortname_check CHECK ((char_length(tshortname) <= 6))
);


--
-- Name: agency; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.agency (
    aid bigint NOT NULL,
    aname text,
    ashortname text,
    aaddress text,
    aaddress2 text,
    aphone text,
    aphone2 text,
    afax text,
    acontact text,
    anotes text,
    acategory bigint,
    acomm text,
    apct double precision,
    arate bigint,
    abilltax bigint DEFAULT 0 NOT NULL,
    CONSTRAINT agency_aaddress2_check CHECK ((char_length(aaddress2) <= 50)),
    CONSTRAINT agency_aaddress_check CHECK ((char_length(aaddress) <= 50)),
    CONSTRAINT agency_abilltax_check CHECK ((abilltax = ANY (ARRAY[(0)::bigint, (1)::bigint]))),
    CONSTRAINT agency_acontact_check CHECK ((char_length(acontact) <= 50)),
    CONSTRAINT agency_afax_check CHECK ((char_length(afax) <= 20)),
    CONSTRAINT agency_aname_check CHECK ((char_length(aname) <= 50)),
    CONSTRAINT agency_anotes_check CHECK ((char_length(anotes) <= 50)),
    CONSTRAINT agency_aphone2_check CHECK ((char_length(aphone2) <= 20)),
    CONSTRAINT agency_aphone_check CHECK ((char_length(aphone) <= 20)),
    CONSTRAINT agency_ashortname_check CHECK ((char_length(ashortname) <= 5))
);


--
-- Name: agency_aid_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.agency ALTER COLUMN aid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME public.agency_aid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: agencyemployee; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.agencyemployee (
    aeid bigint NOT NULL,
    aeagency bigint,
    aename text,
    aenotes text,
    CONSTRAINT agencyemployee_aename_check CHECK ((char_length(aename) <= 40)),
    CONSTRAINT agencyemployee_aenotes_check CHECK ((char_length(aenotes) <= 50))
);


--
-- Name: agencyemployee_aeid_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.agencyemployee ALTER COLUMN aeid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME public.agencyemployee_aeid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: category; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.category (
    cid bigint NOT NULL,
    cname text,
    cshortname text,
    cdescription text,
    CONSTRAINT category_cdescription_check CHECK ((char_length(cdescription) <= 50)),
    CONSTRAINT category_cname_check CHECK ((char_length(cname) <= 30)),
    CONSTRAINT category_cshortname_check CHECK ((char_length(cshortname) <= 5))
);


--
-- Name: category_cid_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.category ALTER COLUMN cid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME public.category_cid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: res; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.res (
    rid bigint NOT NULL,
    rdate text NOT NULL,
    rtourdate text NOT NULL,
    rday text,
    ragency bigint NOT NULL,
    ragencyemployee bigint,
    remployee bigint,
    rname text,
    rhotel bigint,
    rroom text,
    rphone text,
    rnumber text,
    rnotes text,
    rpickup bigint,
    rpickuppax bigint,
    rpickuplocation text,
    rpayment bigint,
    rsource bigint,
    radditional text,
    racharge bigint,
    rchdescrip text,
    rtotal bigint,
    rdeleted bigint DEFAULT 0 NOT NULL,
    CONSTRAINT res_radditional_check CHECK ((char_length(radditional) <= 15)),
    CONSTRAINT res_rchdescrip_check CHECK ((char_length(rchdescrip) <= 50)),
    CONSTRAINT res_rday_check CHECK ((char_length(rday) <= 3)),
    CONSTRAINT res_rdeleted_check CHECK ((rdeleted = ANY (ARRAY[(0)::bigint, (1)::bigint]))),
    CONSTRAINT res_rname_check CHECK ((char_length(rname) <= 100)),
    CONSTRAINT res_rnumber_check CHECK ((char_length(rnumber) <= 50)),
    CONSTRAINT res_rphone_check CHECK ((char_length(rphone) <= 50)),
    CONSTRAINT res_rpickuplocation_check CHECK ((char_length(rpickuplocation) <= 50)),
    CONSTRAINT res_rroom_check CHECK ((char_length(rroom) <= 10))
);


--
-- Name: res2; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.res2 (
    r2id bigint NOT NULL,
    r2link bigint,
    r2tour bigint,
    r2special bigint,
    r2descrip text,
    r2descrip2 text,
    r2pax bigint,
    r2price bigint,
    r2total bigint,
    r2time text,
    r2group bigint,
    r2amtcollect bigint,
    r2comm bigint,
    r2notes text,
    r2commpaid bigint DEFAULT 0 NOT NULL,
    r2datepaid text,
    r2checknum text,
    CONSTRAINT res2_r2checknum_check CHECK ((char_length(r2checknum) <= 15)),
    CONSTRAINT res2_r2commpaid_check CHECK ((r2commpaid = ANY (ARRAY[(0)::bigint, (1)::bigint]))),
    CONSTRAINT res2_r2notes_check CHECK ((char_length(r2notes) <= 100))
);


--
-- Name: commission; Type: VIEW; Schema: public; Owner: -
--

CREATE VIEW public.commission AS
 SELECT res.rnumber,
    res.rname,
    res2.r2id,
    agency.aname,
    agencyemployee.aename,
    res.rtourdate,
    res2.r2pax,
    res2.r2price,
    res2.r2total,
    res2.r2commpaid,
    res2.r2comm,
    res2.r2datepaid,
    res2.r2checknum,
    res.rid,
    res.ragency,
    res2.r2descrip
   FROM (((public.res2
     JOIN public.res ON ((res2.r2link = res.rid)))
     LEFT JOIN public.agency ON ((res.ragency = agency.aid)))
     LEFT JOIN public.agencyemployee ON ((res.ragencyemployee = agencyemployee.aeid)))
  WHERE ((res.rdeleted = 0) AND (COALESCE(res2.r2commpaid, (0)::bigint) = 0));


--
-- Name: commissionall; Type: VIEW; Schema: public; Owner: -
--

CREATE VIEW public.commissionall AS
 SELECT res.rnumber,
    res.rname,
    res2.r2id,
    agency.aname,
    agencyemployee.aename,
    res.rtourdate,
    res2.r2pax,
    res2.r2price,
    res2.r2total,
    res2.r2commpaid,
    res2.r2comm,
    res2.r2datepaid,
    res2.r2checknum,
    res.rid,
    res.ragency,
    res2.r2descrip
   FROM (((public.res2
     JOIN public.res ON ((res2.r2link = res.rid)))
     LEFT JOIN public.agency ON ((res.ragency = agency.aid)))
     LEFT JOIN public.agencyemployee ON ((res.ragencyemployee = agencyemployee.aeid)))
  WHERE (res.rdeleted = 0);


--
-- Name: company; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.company (
    rowid bigint NOT NULL,
    cname text,
    ca1 text,
    ca2 text,
    ca3 text,
    cphone text,
    cfax text,
    cemail text,
    cwebsite text,
    cadditional text,
    ctaxrate double precision,
    csetting text,
    cresdescrip text,
    CONSTRAINT company_ca1_check CHECK ((char_length(ca1) <= 40)),
    CONSTRAINT company_ca2_check CHECK ((char_length(ca2) <= 40)),
    CONSTRAINT company_ca3_check CHECK ((char_length(ca3) <= 40)),
    CONSTRAINT company_cadditional_check CHECK ((char_length(cadditional) <= 50)),
    CONSTRAINT company_cemail_check CHECK ((char_length(cemail) <= 50)),
    CONSTRAINT company_cfax_check CHECK ((char_length(cfax) <= 20)),
    CONSTRAINT company_cname_check CHECK ((char_length(cname) <= 50)),
    CONSTRAINT company_cphone_check CHECK ((char_length(cphone) <= 20)),
    CONSTRAINT company_cresdescrip_check CHECK ((char_length(cresdescrip) <= 15)),
    CONSTRAINT company_csetting_check CHECK ((char_length(csetting) <= 14)),
    CONSTRAINT company_cwebsite_check CHECK ((char_length(cwebsite) <= 50))
);


--
-- Name: company_rowid_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.company ALTER COLUMN rowid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME public.company_rowid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: dalvoriainfo; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.dalvoriainfo (
    name text NOT NULL,
    value text NOT NULL
);


--
-- Name: employee; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.employee (
    eid bigint NOT NULL,
    ename text,
    eaddress text,
    eaddress2 text,
    ephone text,
    ephone2 text,
    enotes text,
    elogin text,
    eword text,
    elevel bigint DEFAULT 0 NOT NULL,
    CONSTRAINT employee_eaddress2_check CHECK ((char_length(eaddress2) <= 50)),
    CONSTRAINT employee_eaddress_check CHECK ((char_length(eaddress) <= 50)),
    CONSTRAINT employee_elevel_check CHECK ((elevel = ANY (ARRAY[(0)::bigint, (1)::bigint]))),
    CONSTRAINT employee_elogin_check CHECK ((char_length(elogin) <= 20)),
    CONSTRAINT employee_ename_check CHECK ((char_length(ename) <= 40)),
    CONSTRAINT employee_enotes_check CHECK ((char_length(enotes) <= 50)),
    CONSTRAINT employee_ephone2_check CHECK ((char_length(ephone2) <= 20)),
    CONSTRAINT employee_ephone_check CHECK ((char_length(ephone) <= 20)),
    CONSTRAINT employee_eword_check CHECK ((char_length(eword) <= 255))
);


--
-- Name: employee_eid_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.employee ALTER COLUMN eid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME public.employee_eid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: groups; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.groups (
    gid bigint NOT NULL,
    gname text,
    gdescription text,
    gmaxpax bigint,
    CONSTRAINT groups_gdescription_check CHECK ((char_length(gdescription) <= 50)),
    CONSTRAINT groups_gname_check CHECK ((char_length(gname) <= 20))
);


--
-- Name: groups_gid_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.groups ALTER COLUMN gid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME public.groups_gid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: hotel; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.hotel (
    hid bigint NOT NULL,
    hname text,
    hshortname text,
    haddress1 text,
    haddress2 text,
    hphone text,
    hcontact text,
    CONSTRAINT hotel_haddress1_check CHECK ((char_length(haddress1) <= 50)),
    CONSTRAINT hotel_haddress2_check CHECK ((char_length(haddress2) <= 50)),
    CONSTRAINT hotel_hcontact_check CHECK ((char_length(hcontact) <= 40)),
    CONSTRAINT hotel_hname_check CHECK ((char_length(hname) <= 40)),
    CONSTRAINT hotel_hphone_check CHECK ((char_length(hphone) <= 20)),
    CONSTRAINT hotel_hshortname_check CHECK ((char_length(hshortname) <= 5))
);


--
-- Name: hotel_hid_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.hotel ALTER COLUMN hid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME public.hotel_hid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: payment; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.payment (
    pid bigint NOT NULL,
    pname text,
    pdescrip text
);


--
-- Name: payment_pid_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.payment ALTER COLUMN pid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME public.payment_pid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: pickup; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.pickup (
    pid bigint NOT NULL,
    pname text,
    pdescrip text,
    CONSTRAINT pickup_pdescrip_check CHECK ((char_length(pdescrip) <= 50)),
    CONSTRAINT pickup_pname_check CHECK ((char_length(pname) <= 20))
);


--
-- Name: pickup_pid_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.pickup ALTER COLUMN pid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME public.pickup_pid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: res2_r2id_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.res2 ALTER COLUMN r2id ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME public.res2_r2id_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: res_rid_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.res ALTER COLUMN rid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME public.res_rid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: rowcounts; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.rowcounts (
    tablename text NOT NULL,
    n bigint NOT NULL
);


--
-- Name: special; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.special (
    sid bigint NOT NULL,
    stour bigint,
    sname text,
    sdescrip text,
    sprice bigint,
    snetprice bigint,
    sextinct bigint DEFAULT 0 NOT NULL,
    CONSTRAINT special_sdescrip_check CHECK ((char_length(sdescrip) <= 100)),
    CONSTRAINT special_sextinct_check CHECK ((sextinct = ANY (ARRAY[(0)::bigint, (1)::bigint]))),
    CONSTRAINT special_sname_check CHECK ((char_length(sname) <= 30))
);


--
-- Name: tour; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.tour (
    tid bigint NOT NULL,
    tname text,
    tshortname text,
    tdescrip text,
    tprice bigint,
    tcost bigint,
    tpersonlimit bigint,
    ttourlenght bigint,
    tnotes text,
    CONSTRAINT tour_tdescrip_check CHECK ((char_length(tdescrip) <= 50)),
    CONSTRAINT tour_tname_check CHECK ((char_length(tname) <= 50)),
    CONSTRAINT tour_tnotes_check CHECK ((char_length(tnotes) <= 100)),
    CONSTRAINT tour_tshortname_check CHECK ((char_length(tshortname) <= 6))
);


--
-- Name: sched1; Type: VIEW; Schema: public; Owner: -
--

CREATE VIEW public.sched1 AS
 SELECT res2.r2id,
    res.rid,
    tour.tname,
    special.sname,
    tour.tid,
    tour.tpersonlimit,
    res.rtourdate,
    res2.r2pax,
    special.sid,
    res2.r2group,
    res2.r2time
   FROM (((public.res2
     JOIN public.res ON ((res2.r2link = res.rid)))
     JOIN public.tour ON ((res2.r2tour = tour.tid)))
     JOIN public.special ON ((res2.r2special = special.sid)))
  WHERE (res.rdeleted = 0);


--
-- Name: source; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.source (
    sid bigint NOT NULL,
    sname text,
    sdescrip text,
    CONSTRAINT source_sdescrip_check CHECK ((char_length(sdescrip) <= 50)),
    CONSTRAINT source_sname_check CHECK ((char_length(sname) <= 30))
);


--
-- Name: source_sid_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.source ALTER COLUMN sid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME public.source_sid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: special_sid_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.special ALTER COLUMN sid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME public.special_sid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tour_tid_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.tour ALTER COLUMN tid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME public.tour_tid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Data for Name: agency; Type: TABLE DATA; Schema: archive; Owner: -
--

COPY archive.agency (aid, aname, ashortname, aaddress, aaddress2, aphone, aphone2, afax, acontact, anotes, acategory, acomm, apct, arate, abilltax) FROM stdin;
\.


--
-- Data for Name: agencyemployee; Type: TABLE DATA; Schema: archive; Owner: -
--

COPY archive.agencyemployee (aeid, aeagency, aename, aenotes) FROM stdin;
\.


--
-- Data for Name: category; Type: TABLE DATA; Schema: archive; Owner: -
--

COPY archive.category (cid, cname, cshortname, cdescription) FROM stdin;
\.


--
-- Data for Name: company; Type: TABLE DATA; Schema: archive; Owner: -
--

COPY archive.company (rowid, cname, ca1, ca2, ca3, cphone, cfax, cemail, cwebsite, cadditional, ctaxrate, csetting, cresdescrip) FROM stdin;
\.


--
-- Data for Name: employee; Type: TABLE DATA; Schema: archive; Owner: -
--

COPY archive.employee (eid, ename, eaddress, eaddress2, ephone, ephone2, enotes, elogin, eword, elevel) FROM stdin;
\.


--
-- Data for Name: groups; Type: TABLE DATA; Schema: archive; Owner: -
--

COPY archive.groups (gid, gname, gdescription, gmaxpax) FROM stdin;
\.


--
-- Data for Name: hotel; Type: TABLE DATA; Schema: archive; Owner: -
--

COPY archive.hotel (hid, hname, hshortname, haddress1, haddress2, hphone, hcontact) FROM stdin;
\.


--
-- Data for Name: payment; Type: TABLE DATA; Schema: archive; Owner: -
--

COPY archive.payment (pid, pname, pdescrip) FROM stdin;
\.


--
-- Data for Name: pickup; Type: TABLE DATA; Schema: archive; Owner: -
--

COPY archive.pickup (pid, pname, pdescrip) FROM stdin;
\.


--
-- Data for Name: res; Type: TABLE DATA; Schema: archive; Owner: -
--

COPY archive.res (rid, rdate, rtourdate, rday, ragency, ragencyemployee, remployee, rname, rhotel, rroom, rphone, rnumber, rnotes, rpickup, rpickuppax, rpickuplocation, rpayment, rsource, radditional, racharge, rchdescrip, rtotal, rdeleted) FROM stdin;
\.


--
-- Data for Name: res2; Type: TABLE DATA; Schema: archive; Owner: -
--

COPY archive.res2 (r2id, r2link, r2tour, r2special, r2descrip, r2descrip2, r2pax, r2price, r2total, r2time, r2group, r2amtcollect, r2comm, r2notes, r2commpaid, r2datepaid, r2checknum) FROM stdin;
\.


--
-- Data for Name: source; Type: TABLE DATA; Schema: archive; Owner: -
--

COPY archive.source (sid, sname, sdescrip) FROM stdin;
\.


--
-- Data for Name: special; Type: TABLE DATA; Schema: archive; Owner: -
--

COPY archive.special (sid, stour, sname, sdescrip, sprice, snetprice, sextinct) FROM stdin;
\.


--
-- Data for Name: tour; Type: TABLE DATA; Schema: archive; Owner: -
--

COPY archive.tour (tid, tname, tshortname, tdescrip, tprice, tcost, tpersonlimit, ttourlenght, tnotes) FROM stdin;
\.


--
-- Data for Name: agency; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.agency (aid, aname, ashortname, aaddress, aaddress2, aphone, aphone2, afax, acontact, anotes, acategory, acomm, apct, arate, abilltax) FROM stdin;
1	Aloha Travel	A001	2106 Ocean Dr	Suite 940	(555) 376-2956	(555) 872-5864	(555) 900-3866	Sandra Garcia	\N	2	Percentage	15	\N	1
2	Island Travel	A002	1363 Kalakaua Ave	\N	(555) 550-8530	(555) 750-4054	(555) 669-1207	Lucia Russo	Pays monthly	6	Flat rate	\N	25000	0
3	Sunrise Travel	A003	809 Market St	\N	(555) 224-2235	\N	(555) 460-4670	Wei Martin	\N	1	Percentage	15	\N	0
4	Coral Travel	A004	1379 Beach Walk	\N	(555) 988-1978	\N	\N	Joseph Wilson	\N	3		\N	\N	0
5	Harbor Travel	A005	1868 Main St	\N	(555) 867-1485	(555) 633-9269	(555) 227-6737	Sean Lewis	\N	6	Percentage	12.5	\N	0
6	Pacific Travel	A006	420 Ocean Dr	\N	(555) 656-5343	\N	(555) 819-3724	Sean Taylor	\N	2	Flat rate	\N	50000	0
7	Golden Travel	A007	296 Main St	\N	(555) 692-2401	(555) 698-3871	(555) 204-9779	Susan Yamamoto	\N	4	\N	10	\N	0
8	Lagoon Travel	A008	958 Harbor Rd	\N	(555) 525-8644	(555) 740-0782	\N	Yuki Brown	\N	2	Percentage	20	\N	0
9	Trade Wind Travel	A009	166 Main St	\N	(555) 917-7030	\N	\N	Leilani Chan	\N	4	Percentage	10	\N	0
10	Rainbow Travel	A010	2316 Market St	\N	(555) 373-1211	(555) 569-6429	(555) 243-3398	Daniel Young	\N	6	Flat rate	\N	50000	0
11	Seabreeze Travel	A011	2926 King St	\N	(555) 714-8450	(555) 549-9609	\N	Emma Clark	\N	2	Percentage	15	\N	0
12	Palm Travel	A012	1495 Lagoon Dr	Suite 632	(555) 392-3635	\N	\N	Thomas Kobayashi	\N	4		\N	\N	0
\.


--
-- Data for Name: agencyemployee; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.agencyemployee (aeid, aeagency, aename, aenotes) FROM stdin;
1	1	Pierre Murphy	Main contact
2	2	Jennifer Kelly	Main contact
3	2	Michael Taylor	\N
4	3	Patricia Robinson	Main contact
5	3	Kai Santos	\N
6	3	Ashley Clark	\N
7	3	Emily Hernandez	\N
8	3	Noah Johnson	\N
9	4	Olivia Williams	Main contact
10	4	Aoife Silva	\N
11	4	Sandra Fischer	\N
12	5	Matthew Miller	Main contact
13	5	Isabella Anderson	\N
14	5	William Garcia	\N
15	5	Lisa Martin	\N
16	5	Isabella Mueller	\N
17	6	Michael Davis	Main contact
18	7	Hiroshi Lee	Main contact
19	7	Chen King	\N
20	7	Matthew Levy	\N
21	7	Greta Taylor	\N
22	8	Hiroshi Mueller	Main contact
23	8	Michael Johnson	\N
24	8	Malia Patel	\N
25	9	Sofia Moore	Main contact
26	9	Mary Smith	\N
27	9	Raj Wilson	\N
28	9	Lucas Akana	\N
29	10	Susan Allen	Main contact
30	10	Aoife Park	\N
31	10	Kai Smith	\N
32	10	Joseph O'Brien	\N
33	11	Hans Moore	Main contact
34	11	Linda Lewis	\N
35	11	David Kelly	\N
36	11	Leilani Smith	\N
37	12	Sofia Chan	Main contact
38	12	James Lee	\N
39	12	Susan Williams	\N
40	12	David Rossi	\N
41	12	William Walker	\N
\.


--
-- Data for Name: category; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.category (cid, cname, cshortname, cdescription) FROM stdin;
1	Travel agency	TA	Retail travel agencies
2	Hotel activity desk	HD	Activity desks in hotel lobbies
3	Concierge	CON	Hotel and condominium concierges
4	Online reseller	WEB	Web sites reselling our tours
5	Wholesaler	WHS	Wholesale tour packagers
6	Cruise line	CRU	Shore excursion desks of cruise lines
\.


--
-- Data for Name: company; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.company (rowid, cname, ca1, ca2, ca3, cphone, cfax, cemail, cwebsite, cadditional, ctaxrate, csetting, cresdescrip) FROM stdin;
1	Blue Horizon Sightseeing	1450 Harbor Rd, Suite 210	Port Allen, HI 96705	\N	(555) 201-1100	(555) 201-1199	office@bluehorizon.example	www.bluehorizon.example	\N	4.166	eeeeeeeeeeeeee	Additional:
\.


--
-- Data for Name: dalvoriainfo; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.dalvoriainfo (name, value) FROM stdin;
program	Dalvoria
schema	1
\.


--
-- Data for Name: employee; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.employee (eid, ename, eaddress, eaddress2, ephone, ephone2, enotes, elogin, eword, elevel) FROM stdin;
1	Maria Santos	1786 Main St	\N	(555) 201-1101	\N	\N	MSANTOS	$argon2id$v=19$m=65536,t=2,p=1$ZjSKoRUKyHMVjkLK/ZCpbQ$wfWRVDjBzxLNWuDSnqQunsT3FRMUrR6bN7kTW+kAFJQ	0
2	Kevin Wong	2803 Lagoon Dr	\N	(555) 201-1102	\N	\N	KWONG	$argon2id$v=19$m=65536,t=2,p=1$gmK18O/9nzoXRZN1EAaSVA$MQJXuE5wP1sOaq+/Md6gtSiY/NuVyjHdUQ9T4GzFdvk	0
3	Leilani Akana	136 Market St	\N	(555) 201-1103	\N	\N	LAKANA	$argon2id$v=19$m=65536,t=2,p=1$sRerWFJsvWhgSTFA8tHOfA$/tDNOtizuIWMbZTwrwkud2PbCoqxdMaWX/rjaW0Fer4	0
4	Thomas Keller	1946 Beach Walk	\N	(555) 201-1104	\N	\N	TKELLER	$argon2id$v=19$m=65536,t=2,p=1$wh4U/3uo7e63Odo4ClpZwg$fKEWDGbBVk4j8q+B8EsEC/HlXNKokLZUeJnLfWUvf5g	0
5	Ana Ribeiro	755 Market St	\N	(555) 201-1105	\N	\N	ARIBEIRO	$argon2id$v=19$m=65536,t=2,p=1$aTlS58+5ISwIoFLUkVaKPg$xcqm3pAPhwlqmy1DVpBcJAr2BZ+MONfEO9XYSllHopU	0
6	Daniel Brooks	2765 Kalakaua Ave	\N	(555) 201-1106	\N	\N	DBROOKS	$argon2id$v=19$m=65536,t=2,p=1$IgFJ5fA6mYRmug98ZoIGBg$LjwYNSrkZX4mln9RphkkKJNcYwm56pPnGkT7f7etYm0	0
\.


--
-- Data for Name: groups; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.groups (gid, gname, gdescription, gmaxpax) FROM stdin;
1	Bus 1	Motorcoach, driver-guide	52
2	Bus 2	Motorcoach, driver-guide	52
3	Bus 3	Motorcoach	48
4	Bus 4	Mini coach	29
5	Van A	Passenger van	14
6	Van B	Passenger van	14
7	Boat Crew 1	Main deck	120
8	Boat Crew 2	Upper deck	60
9	Walking group	Guide on foot	25
10	VIP	Private car	4
\.


--
-- Data for Name: hotel; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.hotel (hid, hname, hshortname, haddress1, haddress2, hphone, hcontact) FROM stdin;
1	Royal Hotel	H001	1237 Harbor Rd	\N	(555) 591-9798	Susan Anderson
2	Ocean Hotel	H002	569 Lagoon Dr	\N	(555) 490-1737	Nancy Fischer
3	Palm Hotel	H003	342 Ocean Dr	\N	(555) 276-0351	Betty Lopez
4	Sands Hotel	H004	1506 Harbor Rd	\N	(555) 440-8108	Sandra Wilson
5	Grand Hotel	H005	801 Ocean Dr	\N	(555) 377-5022	Akiko Taylor
6	Harbor View Hotel	H006	2216 Harbor Rd	\N	(555) 558-6430	Liam Levy
7	Seaside Hotel	H007	2620 Market St	\N	(555) 605-8888	Jennifer Martinez
8	Lagoon Hotel	H008	872 King St	\N	(555) 761-8772	Karen Smith
9	Beachcomber Hotel	H009	1856 Harbor Rd	\N	(555) 422-7025	Sean Johnson
10	Garden Hotel	H010	851 Main St	\N	(555) 688-8039	Joseph Rodriguez
11	Reef Hotel	H011	2007 Main St	\N	(555) 902-1682	Pedro Schmidt
12	Sunset Hotel	H012	2487 Harbor Rd	\N	(555) 544-2489	Kai Moore
13	Coconut Grove Hotel	H013	369 Ocean Dr	\N	(555) 294-8982	James Martin
14	Marina Hotel	H014	2997 Main St	\N	(555) 266-6757	David Watanabe
15	Hibiscus Hotel	H015	601 Lagoon Dr	\N	(555) 558-2196	Yuki Thomas
16	Royal Resort	H016	1776 Lagoon Dr	\N	(555) 779-4032	Raj Ito
17	Ocean Resort	H017	708 Market St	\N	(555) 963-2105	Hans Schmidt
18	Palm Resort	H018	1014 Market St	\N	(555) 821-3978	Yuki Park
19	Sands Resort	H019	2999 Beach Walk	\N	(555) 751-1920	Malia Lee
20	Grand Resort	H020	2931 King St	\N	(555) 355-6339	Betty Brown
\.


--
-- Data for Name: payment; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.payment (pid, pname, pdescrip) FROM stdin;
1	Cash	Paid in cash at the office
2	Credit card	Charged to a credit card
3	Voucher	Prepaid agency voucher
4	Invoice agency	Billed to the agency monthly
5	Collect on tour	The guide collects on the day
\.


--
-- Data for Name: pickup; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.pickup (pid, pname, pdescrip) FROM stdin;
1	Hotel lobby	Main entrance of the guest's hotel
2	Harbor Pier 2	Beside the ticket booth
3	Airport	Arrivals, curbside zone C
4	Downtown Station	Bus bay 4
5	Beach Park	Parking lot by the lifeguard tower
6	Mall entrance	Ocean side entrance
7	Marina gate	Gate B
8	Convention Center	Front drive
\.


--
-- Data for Name: res; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.res (rid, rdate, rtourdate, rday, ragency, ragencyemployee, remployee, rname, rhotel, rroom, rphone, rnumber, rnotes, rpickup, rpickuppax, rpickuplocation, rpayment, rsource, radditional, racharge, rchdescrip, rtotal, rdeleted) FROM stdin;
1	2026-10-15	2026-11-03	Tue	6	17	5	Smith, Sean	8	\N	(555) 761-8772	A006-371895	\N	3	6	Lobby bell desk	4	3	\N	0	\N	2700000	0
2	2026-10-15	2026-11-03	Tue	2	2	5	Park, Hans	13	\N	(555) 294-8982	\N	\N	7	5	\N	4	5	\N	0	\N	1350000	0
3	2026-10-26	2026-11-03	Tue	9	\N	4	Kobayashi, Sofia	1	1502	(555) 591-9798	A009-485467	Needs wheelchair access	7	3	\N	3	5	\N	0	\N	3105000	0
4	2026-11-03	2026-11-05	Thu	10	29	4	Wright, James	20	1618	(555) 355-6339	A010-489924	\N	4	2	\N	2	6	\N	150000	Equipment rental	930000	0
5	2026-10-27	2026-11-05	Thu	9	28	1	Rodriguez, Giulia	5	918	(555) 377-5022	A009-063236	\N	5	3	Valet stand	5	5	\N	0	\N	810000	0
6	2026-10-11	2026-11-03	Tue	8	24	6	Williams, Giulia	18	1927	(555) 821-3978	\N	\N	5	2	\N	5	1	\N	250000	Lunch upgrade	1950000	0
7	2026-10-06	2026-11-05	Thu	2	3	1	Santos, Emma	18	2712	(555) 821-3978	\N	\N	6	2	\N	2	5	\N	0	\N	1020000	0
8	2026-10-29	2026-11-04	Wed	3	7	6	Lopez, Marco	1	1329	(555) 591-9798	A003-615151	\N	3	4	Lobby bell desk	5	1	\N	0	\N	1473000	0
9	2026-11-04	2026-11-06	Fri	3	\N	3	Kim, Sofia	17	2626	(555) 963-2105	\N	\N	6	7	Front entrance	5	3	\N	0	\N	17430000	0
10	2026-10-30	2026-11-05	Thu	10	31	5	Thompson, John	8	1015	(555) 761-8772	\N	\N	5	2	\N	4	2	\N	0	\N	735000	0
11	2026-10-11	2026-11-09	Mon	10	32	1	Watanabe, John	2	2835	(555) 490-1737	A010-830064	\N	8	2	\N	2	4	\N	400000	Equipment rental	1700000	0
12	2026-09-23	2026-11-08	Sun	3	6	5	Brown, Joseph	1	2915	(555) 591-9798	A003-115733	\N	5	2	\N	4	6	\N	0	\N	708000	0
13	2026-10-17	2026-11-08	Sun	8	23	6	Miller, Kenji	1	505	(555) 591-9798	A008-971414	Speaks Japanese only	1	2	\N	4	2	\N	0	\N	3735000	0
14	2026-11-04	2026-11-09	Mon	9	\N	6	Lewis, Wei	8	2332	(555) 761-8772	A009-947501	\N	6	1	Front entrance	3	1	\N	0	\N	510000	0
15	2026-10-16	2026-11-07	Sat	11	34	4	Sato, Linda	10	2214	(555) 688-8039	A011-233653	\N	8	6	\N	3	4	\N	400000	Lunch upgrade	4540000	0
16	2026-10-01	2026-11-08	Sun	2	3	6	Kobayashi, Mateo	20	539	(555) 355-6339	\N	\N	8	1	\N	3	6	\N	0	\N	850000	0
17	2026-10-25	2026-11-09	Mon	11	36	1	Johnson, Marco	13	\N	(555) 294-8982	A011-370599	\N	6	2	Valet stand	4	5	\N	0	\N	2988000	0
18	2026-10-13	2026-11-10	Tue	8	23	6	Santos, Emily	8	1904	(555) 761-8772	\N	\N	8	5	Front entrance	1	4	\N	0	\N	3540000	0
19	2026-11-11	2026-11-11	Wed	12	40	5	Martinez, Greta	12	2335	(555) 544-2489	A012-112121	\N	1	7	Front entrance	2	5	\N	0	\N	4525000	0
20	2026-11-01	2026-11-09	Mon	7	18	2	O'Brien, David	19	2428	(555) 751-1920	\N	\N	7	3	\N	4	3	\N	0	\N	945000	0
21	2026-10-06	2026-11-12	Thu	3	4	6	Akana, Betty	17	2225	(555) 963-2105	A003-563788	\N	8	3	\N	1	4	\N	0	\N	2031000	0
22	2026-09-24	2026-11-09	Mon	12	41	4	Clark, Raj	20	2539	(555) 355-6339	A012-587373	\N	5	2	\N	1	4	\N	0	\N	588000	0
23	2026-09-23	2026-11-09	Mon	12	39	3	Sato, Hiroshi	20	\N	(555) 355-6339	\N	\N	6	6	Lobby bell desk	3	2	\N	0	\N	1848000	0
24	2026-10-22	2026-11-10	Tue	6	\N	2	Scott, Pierre	16	1721	(555) 779-4032	A006-509077	Vegetarian meals	3	3	\N	4	3	\N	0	\N	2070000	0
25	2026-10-08	2026-11-11	Wed	11	36	5	Robinson, John	7	2209	(555) 605-8888	\N	\N	5	2	\N	4	5	\N	0	\N	1173000	0
26	2026-10-28	2026-11-15	Sun	5	16	3	Kobayashi, Hans	6	630	(555) 558-6430	A005-369861	\N	5	4	\N	3	2	\N	0	\N	2700000	0
27	2026-10-17	2026-11-13	Fri	3	8	3	Garcia, Pedro	3	2305	(555) 276-0351	A003-045755	\N	4	3	\N	1	5	\N	0	\N	1606500	0
28	2026-10-05	2026-11-12	Thu	9	27	3	Harris, Aoife	13	1701	(555) 294-8982	A009-170807	\N	7	1	\N	1	3	\N	0	\N	382500	0
29	2026-10-30	2026-11-13	Fri	9	25	1	Young, Patricia	12	2818	(555) 544-2489	A009-883367	\N	5	6	\N	4	1	Repeat	0	\N	5100000	0
30	2026-11-03	2026-11-13	Fri	10	31	3	Moore, Noah	16	\N	(555) 779-4032	A010-515651	\N	6	3	Bus stop #12	1	2	\N	0	\N	2565000	0
31	2026-11-12	2026-11-17	Tue	8	24	3	Jackson, Karen	13	701	(555) 294-8982	A008-107922	\N	5	2	Bus stop #12	1	3	\N	0	\N	1062000	0
32	2026-10-05	2026-11-16	Mon	2	\N	1	Ito, Lisa	9	\N	(555) 422-7025	A002-788063	\N	3	9	Lobby bell desk	4	3	\N	0	\N	6490000	0
33	2026-10-12	2026-11-15	Sun	1	\N	5	Wright, John	8	725	(555) 761-8772	\N	\N	2	2	\N	3	1	\N	0	\N	1020000	0
34	2026-11-03	2026-11-16	Mon	4	10	5	Yamamoto, John	19	510	(555) 751-1920	A004-577799	\N	3	15	Valet stand	3	1	\N	0	\N	11275000	0
35	2026-10-20	2026-11-18	Wed	2	3	5	Lee, Olivia	7	\N	(555) 605-8888	A002-194731	\N	5	4	\N	1	3	\N	0	\N	2073000	0
36	2026-11-10	2026-11-19	Thu	6	\N	1	Fischer, Nancy	4	530	(555) 440-8108	A006-277651	\N	3	2	\N	5	3	\N	50000	Equipment rental	785000	0
37	2026-11-10	2026-11-19	Thu	7	18	6	Clark, Chen	11	\N	(555) 902-1682	A007-516159	\N	6	12	Valet stand	4	5	\N	0	\N	7162500	0
38	2026-11-09	2026-11-15	Sun	1	1	5	Thompson, William	10	2427	(555) 688-8039	A001-179122	\N	6	5	Front entrance	4	1	\N	0	\N	2767500	0
39	2026-10-21	2026-11-16	Mon	7	20	2	Wong, Wei	3	1017	(555) 276-0351	A007-170481	\N	5	1	\N	4	2	\N	0	\N	850000	0
40	2026-11-17	2026-11-19	Thu	8	\N	5	Patel, Hans	13	3016	(555) 294-8982	A008-818988	\N	2	9	Front entrance	4	5	\N	0	\N	4735500	0
41	2026-10-02	2026-11-19	Thu	1	1	6	Lee, Joseph	17	906	(555) 963-2105	A001-238792	\N	1	3	\N	4	3	\N	0	\N	2760000	0
42	2026-11-07	2026-11-21	Sat	3	7	2	Brown, Leilani	9	1512	(555) 422-7025	A003-409262	\N	4	14	Valet stand	3	5	\N	0	\N	6885000	0
43	2026-10-21	2026-11-20	Fri	1	1	4	Thompson, Lucia	14	913	(555) 266-6757	A001-382125	\N	2	7	\N	1	4	\N	0	\N	3990000	0
44	2026-11-05	2026-11-20	Fri	10	31	4	King, Isabella	17	2617	(555) 963-2105	A010-481370	\N	7	4	Valet stand	1	2	\N	0	\N	1260000	0
45	2026-11-15	2026-11-20	Fri	5	15	4	Rossi, Claire	1	1007	(555) 591-9798	A005-369432	Speaks Japanese only	8	4	\N	5	5	\N	0	\N	2947500	0
46	2026-10-27	2026-11-23	Mon	4	\N	1	Brown, Chen	12	1807	(555) 544-2489	A004-956468	\N	7	1	\N	5	3	\N	0	\N	315000	0
47	2026-11-01	2026-11-20	Fri	7	\N	1	Kahale, Pierre	9	128	(555) 422-7025	\N	\N	4	3	\N	4	1	\N	0	\N	1912500	0
48	2026-11-10	2026-11-19	Thu	3	4	5	Hernandez, Pierre	10	\N	(555) 688-8039	\N	\N	4	7	\N	3	3	\N	0	\N	2905500	0
49	2026-10-19	2026-11-23	Mon	3	7	4	Moore, Pierre	3	310	(555) 276-0351	A003-650418	\N	4	8	\N	2	5	\N	0	\N	5578000	0
50	2026-11-06	2026-11-21	Sat	8	23	2	Lopez, Betty	15	2712	(555) 558-2196	A008-104436	\N	4	5	Front entrance	1	2	\N	0	\N	4250000	0
51	2026-10-26	2026-11-25	Wed	9	28	4	Kim, Chen	16	\N	(555) 779-4032	A009-479658	\N	3	2	\N	5	2	\N	100000	Hotel transfer	865000	0
52	2026-11-08	2026-11-25	Wed	4	11	4	Scott, Emma	13	\N	(555) 294-8982	\N	\N	3	2	\N	4	1	\N	250000	Equipment rental	1174000	0
53	2026-11-05	2026-11-25	Wed	11	\N	4	O'Brien, Nancy	7	\N	(555) 605-8888	A011-475162	\N	1	3	\N	3	2	\N	0	\N	2070000	0
54	2026-10-28	2026-11-23	Mon	11	36	4	Thomas, William	16	2307	(555) 779-4032	A011-309023	\N	4	3	\N	4	3	\N	0	\N	3270000	0
55	2026-11-21	2026-11-23	Mon	5	12	4	Rossi, Olivia	6	829	(555) 558-6430	A005-697310	\N	5	1	\N	4	6	Staff	0	\N	414000	0
56	2026-10-20	2026-11-24	Tue	3	7	6	Lopez, John	10	2122	(555) 688-8039	A003-340832	\N	3	3	\N	4	4	\N	100000	Hotel transfer	910000	0
57	2026-11-24	2026-11-24	Tue	12	41	3	O'Brien, Michael	5	313	(555) 377-5022	A012-411047	\N	1	3	\N	3	5	\N	0	\N	1730000	0
58	2026-11-13	2026-11-24	Tue	7	18	2	Dubois, Pierre	6	1223	(555) 558-6430	\N	\N	7	1	Bus stop #12	1	2	\N	0	\N	1150000	0
59	2026-10-01	2026-11-24	Tue	7	21	1	Park, Susan	2	328	(555) 490-1737	\N	\N	5	2	\N	5	2	\N	0	\N	1275000	0
60	2026-10-25	2026-11-24	Tue	4	\N	4	Lopez, Patricia	5	1029	(555) 377-5022	\N	\N	5	4	Front entrance	2	6	Birthday	0	\N	1800000	0
61	2026-11-22	2026-11-26	Thu	11	36	6	Nguyen, Akiko	2	2207	(555) 490-1737	A011-724157	\N	4	6	\N	1	1	\N	0	\N	8964000	0
62	2026-10-26	2026-11-25	Wed	12	38	4	Anderson, Nancy	17	1603	(555) 963-2105	A012-249796	\N	1	1	Lobby bell desk	1	2	\N	0	\N	501500	0
63	2026-11-09	2026-11-28	Sat	8	22	2	Fischer, Raj	4	1032	(555) 440-8108	A008-432930	\N	3	8	\N	1	1	Birthday	0	\N	4400000	0
64	2026-11-19	2026-11-26	Thu	5	14	5	Williams, Jennifer	16	2612	(555) 779-4032	\N	\N	3	9	Bus stop #12	5	6	\N	0	\N	8420000	0
65	2026-11-20	2026-11-28	Sat	9	26	2	Harris, Nancy	18	2622	(555) 821-3978	A009-692456	Vegetarian meals	1	4	\N	3	1	\N	0	\N	2360000	0
66	2026-10-14	2026-11-27	Fri	5	14	3	Miller, Robert	10	2002	(555) 688-8039	A005-874376	\N	2	12	Bus stop #12	5	3	\N	0	\N	7560000	0
67	2026-11-14	2026-11-28	Sat	6	17	1	Sato, Daniel	2	1331	(555) 490-1737	\N	\N	7	11	\N	2	5	\N	0	\N	9078000	0
68	2026-11-17	2026-11-29	Sun	10	30	1	Levy, Akiko	7	\N	(555) 605-8888	A010-584418	Late arrival at the hotel	8	3	\N	1	4	\N	0	\N	2670000	0
69	2026-12-02	2026-12-02	Wed	3	6	5	Moreau, Richard	8	1737	(555) 761-8772	\N	\N	6	2	\N	3	2	\N	0	\N	1710000	0
70	2026-11-22	2026-11-28	Sat	7	19	2	Wong, Hans	15	2234	(555) 558-2196	\N	\N	4	9	\N	4	1	\N	0	\N	7660000	0
71	2026-11-01	2026-11-30	Mon	4	10	3	Dubois, Yuki	17	618	(555) 963-2105	\N	\N	4	1	\N	3	4	\N	0	\N	270000	0
72	2026-11-14	2026-12-01	Tue	3	4	5	Thomas, James	8	1128	(555) 761-8772	A003-576714	\N	5	3	\N	3	2	\N	0	\N	1162500	0
73	2026-10-31	2026-12-02	Wed	10	31	3	Lewis, Hiroshi	20	309	(555) 355-6339	A010-727631	\N	3	2	Bus stop #12	1	2	\N	0	\N	1500000	0
74	2026-11-29	2026-12-01	Tue	4	11	2	Chan, Chen	3	812	(555) 276-0351	A004-254691	\N	3	4	\N	5	4	\N	0	\N	5976000	0
75	2026-11-30	2026-12-04	Fri	4	9	5	Wright, Lucas	13	834	(555) 294-8982	A004-060152	\N	2	5	\N	4	5	\N	0	\N	1500000	0
76	2026-10-09	2026-12-02	Wed	10	32	5	Smith, Sofia	20	2022	(555) 355-6339	\N	\N	5	4	\N	4	6	\N	0	\N	3800000	0
77	2026-10-10	2026-12-02	Wed	4	10	4	Cohen, Marco	16	\N	(555) 779-4032	A004-243819	\N	3	2	\N	1	2	\N	0	\N	1140000	0
78	2026-11-04	2026-12-05	Sat	12	40	1	Silva, Raj	15	2039	(555) 558-2196	A012-276540	\N	7	4	\N	4	6	\N	0	\N	3080000	0
79	2026-10-22	2026-12-03	Thu	10	29	3	Johnson, Akiko	2	620	(555) 490-1737	A010-525496	\N	6	7	\N	2	6	\N	0	\N	2058000	0
80	2026-10-30	2026-12-04	Fri	2	3	6	Nakamura, Karen	17	2402	(555) 963-2105	\N	\N	4	2	\N	3	6	\N	0	\N	4980000	0
81	2026-10-17	2026-12-05	Sat	3	7	1	Garcia, John	15	1118	(555) 558-2196	A003-175662	\N	2	2	\N	2	3	\N	0	\N	1900000	0
82	2026-12-07	2026-12-07	Mon	4	11	3	Watanabe, Ana	13	1135	(555) 294-8982	A004-395874	Late arrival at the hotel	5	7	Bus stop #12	5	5	\N	0	\N	7229000	0
83	2026-11-25	2026-12-06	Sun	9	\N	4	King, Ashley	5	203	(555) 377-5022	A009-995479	\N	5	4	\N	4	6	\N	0	\N	3800000	0
84	2026-11-19	2026-12-05	Sat	3	5	3	Anderson, Matthew	4	308	(555) 440-8108	A003-055962	\N	6	3	\N	5	2	\N	50000	Lunch upgrade	5652500	0
85	2026-10-18	2026-12-05	Sat	3	6	1	Ito, Matthew	17	1133	(555) 963-2105	A003-538368	\N	5	4	\N	4	2	\N	0	\N	2280000	0
86	2026-10-16	2026-12-06	Sun	11	\N	1	Akana, Robert	10	1611	(555) 688-8039	\N	\N	4	3	\N	5	6	\N	50000	Photo package	2186000	0
87	2026-12-01	2026-12-07	Mon	1	1	4	Williams, Sofia	8	1832	(555) 761-8772	\N	\N	6	6	Front entrance	4	4	\N	0	\N	7552500	0
88	2026-11-22	2026-12-09	Wed	2	2	6	Allen, Kai	15	1333	(555) 558-2196	\N	\N	2	6	\N	4	3	\N	50000	Park entrance fee	1814000	0
89	2026-11-30	2026-12-08	Tue	4	10	4	Jones, Giulia	10	2533	(555) 688-8039	\N	\N	2	4	\N	2	4	\N	0	\N	3800000	0
90	2026-11-27	2026-12-06	Sun	1	1	5	Allen, Kenji	6	105	(555) 558-6430	A001-660957	\N	5	7	\N	1	4	\N	0	\N	7245000	0
91	2026-10-25	2026-12-07	Mon	1	1	2	O'Brien, Keoni	6	\N	(555) 558-6430	\N	\N	2	2	\N	5	3	\N	0	\N	900000	0
92	2026-11-30	2026-12-08	Tue	10	\N	3	Robinson, Olivia	9	\N	(555) 422-7025	A010-992468	\N	1	5	\N	4	6	\N	0	\N	4230000	0
93	2026-11-28	2026-12-10	Thu	6	17	4	Murphy, James	4	\N	(555) 440-8108	\N	\N	8	4	\N	4	6	\N	0	\N	1560000	0
94	2026-11-03	2026-12-08	Tue	5	12	2	Ito, Emma	19	1723	(555) 751-1920	A005-011081	\N	4	3	\N	2	3	\N	0	\N	2136000	0
95	2026-11-24	2026-12-09	Wed	10	32	3	Dubois, Patricia	6	2237	(555) 558-6430	A010-033998	\N	7	4	\N	4	2	\N	0	\N	4370000	0
96	2026-12-10	2026-12-12	Sat	7	19	2	Jones, Priya	11	2217	(555) 902-1682	A007-303937	\N	8	14	\N	4	3	\N	0	\N	18141000	0
97	2026-12-07	2026-12-12	Sat	9	25	3	King, Jennifer	8	1107	(555) 761-8772	\N	\N	4	4	\N	4	1	\N	0	\N	1852500	0
98	2026-11-07	2026-12-12	Sat	3	6	2	Park, Linda	19	840	(555) 751-1920	A003-410382	\N	2	8	Valet stand	3	4	\N	0	\N	3650000	0
99	2026-11-16	2026-12-12	Sat	4	\N	6	Garcia, Olivia	13	1313	(555) 294-8982	A004-938119	\N	5	2	Bus stop #12	2	3	\N	0	\N	735000	0
100	2026-11-16	2026-12-11	Fri	1	1	2	Akana, Joseph	10	\N	(555) 688-8039	\N	\N	4	6	\N	1	6	\N	0	\N	4228000	0
101	2026-11-18	2026-12-15	Tue	7	18	2	Kealoha, Chen	16	1415	(555) 779-4032	A007-931634	\N	1	7	\N	4	1	\N	0	\N	2205000	1
102	2026-12-11	2026-12-12	Sat	5	14	2	Watanabe, Isabella	2	1218	(555) 490-1737	A005-654363	\N	1	4	Front entrance	3	5	\N	0	\N	2608000	0
103	2026-11-13	2026-12-15	Tue	8	24	3	Lewis, Lisa	17	1624	(555) 963-2105	A008-148662	\N	1	4	\N	5	2	\N	250000	Park entrance fee	1906000	0
104	2026-12-06	2026-12-12	Sat	5	14	5	Lee, Pedro	12	1802	(555) 544-2489	\N	\N	6	3	Valet stand	2	3	\N	0	\N	3367500	0
105	2026-11-28	2026-12-14	Mon	12	37	3	O'Brien, Charles	7	230	(555) 605-8888	\N	\N	8	4	Valet stand	3	4	\N	0	\N	2989500	0
106	2026-11-03	2026-12-14	Mon	2	3	6	Murphy, Greta	11	1225	(555) 902-1682	\N	\N	6	8	\N	1	6	\N	0	\N	3921000	0
107	2026-10-27	2026-12-14	Mon	5	16	4	Akana, John	1	1535	(555) 591-9798	A005-753047	\N	4	1	\N	2	6	\N	0	\N	1494000	0
108	2026-11-28	2026-12-15	Tue	2	2	2	Kim, Olivia	13	2418	(555) 294-8982	A002-430398	\N	7	4	\N	5	1	\N	0	\N	3400000	0
109	2026-12-07	2026-12-16	Wed	10	31	1	Chan, Karen	13	2925	(555) 294-8982	A010-967543	\N	3	5	\N	1	6	\N	0	\N	4750000	0
110	2026-12-03	2026-12-14	Mon	10	29	5	Moore, William	7	3026	(555) 605-8888	A010-714279	\N	5	3	\N	4	3	\N	0	\N	1242000	0
111	2026-11-09	2026-12-19	Sat	6	17	4	Singh, Noah	2	\N	(555) 490-1737	A006-463127	Needs wheelchair access	2	2	\N	5	2	\N	100000	Park entrance fee	1702000	0
112	2026-12-07	2026-12-17	Thu	12	39	2	Kelly, Lucia	11	1606	(555) 902-1682	\N	\N	8	5	\N	3	1	\N	0	\N	3123000	0
113	2026-11-12	2026-12-18	Fri	1	1	2	Nakamura, Susan	1	2721	(555) 591-9798	\N	\N	4	11	\N	4	3	\N	0	\N	6774000	0
114	2026-11-24	2026-12-16	Wed	3	8	2	Smith, Ana	4	\N	(555) 440-8108	A003-937520	\N	7	5	Side street entrance	3	2	\N	0	\N	3692500	0
115	2026-12-09	2026-12-19	Sat	1	1	4	Thomas, Kai	2	2420	(555) 490-1737	A001-162179	\N	8	2	\N	2	4	\N	0	\N	588000	0
116	2026-11-04	2026-12-19	Sat	6	17	5	Kelly, Kai	18	\N	(555) 821-3978	\N	\N	4	4	Front entrance	4	3	\N	0	\N	1560000	0
117	2026-12-07	2026-12-20	Sun	2	3	2	Davis, Ana	16	325	(555) 779-4032	\N	\N	1	6	\N	3	5	\N	0	\N	3700000	0
118	2026-12-03	2026-12-19	Sat	10	32	3	Murphy, John	4	\N	(555) 440-8108	A010-686416	\N	6	2	\N	5	2	\N	0	\N	1900000	0
119	2026-11-09	2026-12-18	Fri	3	6	1	Kealoha, Greta	19	\N	(555) 751-1920	A003-841429	\N	6	4	\N	5	1	\N	0	\N	3570000	1
120	2026-12-03	2026-12-20	Sun	1	1	5	Chan, Malia	9	1726	(555) 422-7025	A001-162331	Speaks Japanese only	2	3	\N	1	1	\N	0	\N	2350000	0
121	2026-10-29	2026-12-19	Sat	4	9	4	Williams, Isabella	7	415	(555) 605-8888	A004-015136	\N	4	2	Lobby bell desk	1	2	\N	50000	Park entrance fee	1350000	0
122	2026-11-23	2026-12-23	Wed	1	1	4	Harris, Noah	6	\N	(555) 558-6430	A001-207336	\N	2	3	\N	3	3	\N	0	\N	2314000	0
123	2026-11-17	2026-12-21	Mon	6	17	2	Santos, Akiko	20	\N	(555) 355-6339	A006-703089	\N	2	5	\N	4	1	\N	0	\N	1470000	0
124	2026-12-05	2026-12-21	Mon	4	9	1	Taylor, Mei	3	\N	(555) 276-0351	A004-858799	\N	7	2	\N	1	1	\N	0	\N	1300000	0
125	2026-12-16	2026-12-24	Thu	4	9	6	Miller, Akiko	7	1907	(555) 605-8888	\N	\N	8	12	\N	1	3	\N	0	\N	10992000	0
126	2026-12-09	2026-12-24	Thu	9	25	5	Dubois, Joseph	10	2911	(555) 688-8039	A009-037747	\N	4	2	\N	3	4	\N	0	\N	1380000	0
127	2026-12-09	2026-12-22	Tue	4	9	5	Kim, Marco	12	1104	(555) 544-2489	\N	\N	2	4	Side street entrance	3	2	\N	0	\N	3351000	0
128	2026-12-16	2026-12-22	Tue	6	17	3	Lopez, Keoni	14	2838	(555) 266-6757	\N	\N	5	5	\N	1	6	\N	0	\N	10410000	0
129	2026-11-23	2026-12-25	Fri	7	18	5	Fischer, Mary	12	125	(555) 544-2489	\N	\N	2	9	\N	1	4	\N	0	\N	4550000	0
130	2026-11-30	2026-12-23	Wed	2	2	3	Allen, Charles	9	302	(555) 422-7025	\N	\N	4	6	Valet stand	2	3	\N	0	\N	5748000	0
131	2026-12-07	2026-12-27	Sun	12	40	6	Garcia, Sofia	9	2109	(555) 422-7025	\N	\N	6	2	\N	5	5	\N	0	\N	980000	0
132	2026-12-23	2026-12-26	Sat	3	4	2	Jones, Aoife	4	1107	(555) 440-8108	A003-134010	\N	7	2	\N	4	3	\N	0	\N	780000	0
133	2026-12-09	2026-12-28	Mon	3	8	1	Harris, Pierre	1	1228	(555) 591-9798	A003-598734	\N	1	4	\N	3	2	\N	0	\N	3800000	0
134	2026-11-30	2026-12-25	Fri	4	10	2	King, Sandra	11	324	(555) 902-1682	A004-179690	\N	4	2	Bus stop #12	4	3	\N	0	\N	1700000	0
135	2026-12-05	2026-12-25	Fri	5	15	4	Suzuki, Kenji	20	328	(555) 355-6339	\N	\N	6	7	\N	3	5	\N	0	\N	2850000	0
136	2026-12-24	2026-12-29	Tue	3	4	6	Levy, Malia	6	306	(555) 558-6430	A003-629471	\N	7	7	Bus stop #12	3	6	\N	0	\N	2658000	0
137	2026-11-17	2026-12-26	Sat	10	29	1	Garcia, Pedro	19	2235	(555) 751-1920	\N	\N	7	12	\N	2	1	\N	0	\N	8267000	1
138	2026-12-16	2026-12-27	Sun	9	26	3	Young, William	16	\N	(555) 779-4032	\N	\N	5	5	\N	2	3	\N	0	\N	3375000	0
139	2026-12-07	2026-12-27	Sun	2	2	6	Dubois, Greta	18	1612	(555) 821-3978	\N	\N	1	10	\N	3	2	\N	0	\N	5300000	0
140	2026-11-08	2026-12-31	Thu	11	34	3	Garcia, Patricia	10	231	(555) 688-8039	A011-247542	\N	5	2	\N	3	3	\N	0	\N	765000	0
141	2026-11-23	2026-12-27	Sun	11	33	3	Lopez, Hiroshi	8	2210	(555) 761-8772	A011-112862	Speaks Japanese only	5	2	\N	2	1	\N	0	\N	1068000	1
142	2026-12-17	2026-12-31	Thu	1	1	4	Nguyen, John	2	611	(555) 490-1737	A001-444588	\N	8	4	\N	2	6	\N	0	\N	3000000	0
143	2026-12-17	2026-12-28	Mon	7	21	3	Levy, Priya	20	2538	(555) 355-6339	A007-069125	\N	3	6	Front entrance	1	6	\N	0	\N	4609500	0
144	2026-12-23	2027-01-01	Fri	12	39	6	Patel, Isabella	4	1006	(555) 440-8108	\N	\N	4	4	Front entrance	3	2	\N	0	\N	2600000	0
145	2026-12-30	2027-01-01	Fri	4	10	4	O'Brien, Mei	17	106	(555) 963-2105	A004-648372	\N	6	5	\N	5	5	\N	0	\N	2535000	0
146	2026-12-04	2027-01-01	Fri	10	29	1	Chan, Hans	18	1130	(555) 821-3978	A010-989374	\N	5	2	\N	1	6	\N	0	\N	708000	0
147	2026-11-22	2026-12-29	Tue	8	23	5	Wright, Marco	16	232	(555) 779-4032	\N	\N	1	10	Front entrance	1	2	\N	0	\N	8720000	1
148	2026-12-23	2026-12-30	Wed	12	40	6	Cohen, John	19	2602	(555) 751-1920	A012-786139	\N	3	4	Side street entrance	5	2	\N	0	\N	2255000	0
149	2026-12-21	2027-01-02	Sat	7	\N	6	Williams, Kenji	13	1124	(555) 294-8982	A007-756143	\N	8	1	Side street entrance	2	5	\N	0	\N	270000	0
150	2026-12-28	2027-01-02	Sat	3	\N	1	Jones, Joseph	15	2415	(555) 558-2196	A003-427314	\N	3	6	\N	3	2	Birthday	0	\N	6300000	0
151	2026-12-26	2027-01-04	Mon	3	4	3	Akana, Yuki	1	3020	(555) 591-9798	A003-182259	\N	3	9	\N	4	3	\N	0	\N	5290000	0
152	2027-01-01	2027-01-02	Sat	3	\N	4	Lopez, Mei	16	1201	(555) 779-4032	A003-721505	\N	7	4	Valet stand	1	1	\N	0	\N	5976000	1
153	2026-12-22	2027-01-02	Sat	8	22	6	O'Brien, James	9	2711	(555) 422-7025	A008-870050	\N	1	4	\N	1	4	\N	0	\N	3400000	0
154	2026-12-26	2027-01-02	Sat	9	\N	5	Harris, Pedro	13	\N	(555) 294-8982	A009-352798	\N	8	4	Lobby bell desk	2	5	\N	0	\N	3204000	0
155	2026-11-27	2027-01-05	Tue	3	\N	6	Kealoha, Akiko	11	610	(555) 902-1682	\N	\N	3	3	\N	3	5	\N	0	\N	5655000	0
156	2026-11-14	2027-01-02	Sat	6	17	2	Nguyen, Hiroshi	7	2925	(555) 605-8888	A006-757501	Vegetarian meals	8	2	\N	4	1	Repeat	0	\N	980000	0
157	2026-11-14	2027-01-03	Sun	3	5	2	Wright, Sofia	19	429	(555) 751-1920	\N	\N	1	1	\N	1	2	\N	0	\N	690000	1
158	2027-01-03	2027-01-05	Tue	5	13	3	Singh, Marco	17	1137	(555) 963-2105	A005-815751	\N	2	3	\N	3	3	\N	0	\N	1242000	0
159	2027-01-04	2027-01-04	Mon	12	38	4	Young, Giulia	2	633	(555) 490-1737	A012-943727	\N	2	2	\N	2	2	\N	0	\N	1900000	0
160	2026-11-24	2027-01-05	Tue	10	31	3	Davis, Sandra	5	1813	(555) 377-5022	A010-123516	\N	3	5	\N	4	1	\N	150000	Equipment rental	2100000	0
161	2026-12-25	2027-01-07	Thu	2	\N	3	Kahale, Leilani	1	520	(555) 591-9798	A002-354611	\N	7	2	Bus stop #12	2	1	\N	0	\N	780000	0
162	2027-01-02	2027-01-04	Mon	6	17	2	Martin, Noah	15	\N	(555) 558-2196	A006-786285	Call the day before	8	4	\N	5	6	\N	0	\N	2360000	0
163	2026-11-29	2027-01-05	Tue	11	36	6	Wilson, Robert	5	\N	(555) 377-5022	\N	\N	7	6	\N	1	2	\N	0	\N	3540000	0
164	2026-12-03	2027-01-05	Tue	4	10	1	Suzuki, Ana	16	2710	(555) 779-4032	A004-207603	\N	5	2	\N	2	1	\N	0	\N	1020000	0
165	2026-12-30	2027-01-06	Wed	9	25	2	Rodriguez, Keoni	12	3014	(555) 544-2489	A009-936723	\N	7	14	\N	2	6	\N	0	\N	16551000	0
166	2027-01-02	2027-01-06	Wed	5	13	5	Anderson, Mei	3	2332	(555) 276-0351	\N	\N	3	2	\N	5	1	\N	0	\N	828000	0
167	2027-01-05	2027-01-08	Fri	1	1	4	Robinson, Charles	4	\N	(555) 440-8108	\N	\N	1	5	\N	3	5	\N	400000	Park entrance fee	2743000	0
168	2026-12-24	2027-01-07	Thu	3	6	1	Martinez, Wei	3	533	(555) 276-0351	A003-979758	\N	4	2	\N	5	1	\N	0	\N	588000	0
169	2026-12-21	2027-01-09	Sat	10	29	3	Santos, Hans	14	2030	(555) 266-6757	\N	Celebrating an anniversary	5	2	Side street entrance	2	4	\N	0	\N	700000	0
170	2026-12-29	2027-01-10	Sun	10	32	2	Thomas, James	7	2933	(555) 605-8888	A010-186664	\N	3	13	Front entrance	5	4	\N	0	\N	4183000	0
171	2026-12-21	2027-01-08	Fri	3	4	6	Thomas, Michael	17	2437	(555) 963-2105	A003-978046	\N	2	2	Bus stop #12	2	1	\N	0	\N	4980000	0
172	2026-12-24	2027-01-08	Fri	2	2	5	Suzuki, Thomas	9	2511	(555) 422-7025	\N	\N	6	8	Front entrance	1	1	\N	0	\N	6141000	0
173	2026-12-30	2027-01-12	Tue	4	10	4	Lewis, David	6	\N	(555) 558-6430	A004-417757	Call the day before	2	7	Valet stand	3	3	\N	0	\N	9030000	0
174	2026-11-28	2027-01-13	Wed	11	36	5	Kobayashi, Lucia	16	504	(555) 779-4032	A011-277618	\N	5	8	\N	3	5	\N	0	\N	3060000	0
175	2026-12-18	2027-01-13	Wed	8	22	3	Kobayashi, Yuki	14	3017	(555) 266-6757	A008-639937	\N	2	2	\N	2	4	\N	0	\N	2300000	0
176	2026-12-05	2027-01-13	Wed	12	38	6	Moore, Mary	8	2815	(555) 761-8772	\N	\N	7	5	\N	3	1	\N	0	\N	4005000	0
177	2026-12-14	2027-01-12	Tue	6	17	1	Johnson, Noah	6	2824	(555) 558-6430	A006-776875	\N	3	4	\N	1	5	\N	0	\N	2600000	0
178	2026-12-05	2027-01-15	Fri	3	\N	6	Akana, Lucas	6	1638	(555) 558-6430	\N	\N	6	8	Bus stop #12	5	2	\N	0	\N	9500000	0
179	2027-01-10	2027-01-12	Tue	11	34	4	Brown, Chen	16	519	(555) 779-4032	A011-257302	\N	6	2	\N	4	3	\N	0	\N	2300000	0
180	2027-01-12	2027-01-14	Thu	10	32	5	Lewis, Emily	3	2217	(555) 276-0351	\N	\N	3	3	\N	3	1	\N	0	\N	810000	1
181	2027-01-08	2027-01-13	Wed	12	41	4	Anderson, Linda	12	2915	(555) 544-2489	A012-257091	\N	2	4	\N	5	2	\N	0	\N	5884000	0
182	2026-12-25	2027-01-16	Sat	6	17	4	Mueller, Richard	6	2831	(555) 558-6430	A006-130063	\N	5	5	\N	3	4	\N	0	\N	3771000	0
183	2027-01-02	2027-01-15	Fri	3	6	3	Rodriguez, Lucia	15	619	(555) 558-2196	A003-961225	\N	8	18	Side street entrance	5	2	\N	0	\N	9735000	0
184	2026-12-11	2027-01-16	Sat	9	26	5	Schmidt, Susan	8	1031	(555) 761-8772	A009-369135	\N	6	7	Bus stop #12	4	6	\N	0	\N	1674000	0
185	2026-12-19	2027-01-15	Fri	10	32	1	Thompson, Michael	6	1923	(555) 558-6430	A010-773045	\N	8	1	Valet stand	5	3	\N	0	\N	650000	0
186	2026-12-26	2027-01-15	Fri	4	9	6	Garcia, Marco	16	2330	(555) 779-4032	\N	\N	2	4	\N	2	2	\N	250000	Hotel transfer	4258000	0
187	2026-12-26	2027-01-18	Mon	4	11	5	Santos, Robert	19	1820	(555) 751-1920	A004-905558	\N	1	7	\N	4	1	\N	0	\N	2880000	1
188	2027-01-02	2027-01-17	Sun	3	8	6	Kim, Matthew	6	2521	(555) 558-6430	A003-720220	\N	6	4	\N	1	5	\N	0	\N	4600000	0
189	2026-12-19	2027-01-17	Sun	2	2	3	Patel, Ana	9	2436	(555) 422-7025	A002-432009	\N	4	2	\N	1	6	\N	0	\N	700000	0
190	2027-01-08	2027-01-16	Sat	8	\N	2	Mueller, Marco	12	\N	(555) 544-2489	A008-321821	\N	1	6	Lobby bell desk	5	2	\N	0	\N	2100000	0
191	2027-01-10	2027-01-18	Mon	12	37	4	King, Pedro	17	2035	(555) 963-2105	A012-175401	\N	4	2	\N	5	6	\N	0	\N	1068000	0
192	2026-12-11	2027-01-18	Mon	4	\N	2	Thompson, Ashley	12	1632	(555) 544-2489	A004-157944	\N	7	2	\N	4	1	\N	0	\N	1180000	0
193	2026-12-19	2027-01-21	Thu	9	26	4	Ito, Isabella	17	1537	(555) 963-2105	A009-354266	\N	5	10	\N	4	2	\N	0	\N	8220000	1
194	2026-12-21	2027-01-19	Tue	3	\N	5	Kahale, Pierre	20	239	(555) 355-6339	A003-660297	\N	6	3	Valet stand	2	6	\N	0	\N	2565000	0
195	2027-01-21	2027-01-22	Fri	2	3	5	Wilson, Richard	20	1233	(555) 355-6339	A002-208142	\N	4	2	Front entrance	1	2	\N	0	\N	1569000	0
196	2026-12-23	2027-01-18	Mon	7	21	2	Davis, Mei	1	2322	(555) 591-9798	A007-289251	\N	7	6	\N	3	1	\N	0	\N	4300000	0
197	2026-12-21	2027-01-23	Sat	1	\N	3	Singh, Noah	13	1017	(555) 294-8982	A001-033101	Celebrating an anniversary	6	5	\N	2	2	\N	0	\N	2047500	0
198	2026-12-28	2027-01-23	Sat	8	23	4	Martinez, Lisa	2	515	(555) 490-1737	A008-674128	\N	6	2	\N	2	6	\N	0	\N	1300000	0
199	2026-12-19	2027-01-19	Tue	3	8	4	King, Marco	2	326	(555) 490-1737	A003-952429	Celebrating an anniversary	3	7	\N	3	5	\N	0	\N	2834000	1
200	2026-12-26	2027-01-21	Thu	6	17	2	Martinez, Betty	5	2904	(555) 377-5022	A006-280782	\N	7	6	\N	1	3	\N	0	\N	4104000	0
201	2027-01-01	2027-01-22	Fri	9	26	4	Kahale, Emily	14	\N	(555) 266-6757	A009-698676	\N	2	2	Bus stop #12	1	5	\N	0	\N	1350000	0
202	2026-12-20	2027-01-25	Mon	3	8	2	Robinson, Charles	15	2435	(555) 558-2196	A003-747230	\N	5	1	\N	3	4	\N	0	\N	855000	0
203	2027-01-21	2027-01-25	Mon	4	9	2	Lee, Olivia	14	\N	(555) 266-6757	A004-211444	\N	5	6	Side street entrance	5	1	\N	0	\N	5100000	0
204	2027-01-16	2027-01-21	Thu	4	\N	5	Suzuki, Lucas	6	1326	(555) 558-6430	A004-059467	Vegetarian meals	2	8	\N	2	4	\N	0	\N	3355000	0
205	2027-01-26	2027-01-26	Tue	7	20	4	Akana, Karen	10	118	(555) 688-8039	\N	\N	8	7	\N	3	6	\N	0	\N	5550000	0
206	2027-01-05	2027-01-25	Mon	7	21	3	Akana, Lucia	3	2004	(555) 276-0351	A007-609549	\N	5	4	\N	4	1	\N	0	\N	1080000	0
207	2027-01-15	2027-01-25	Mon	3	6	2	Johnson, Chen	18	728	(555) 821-3978	A003-753401	\N	5	2	\N	1	1	\N	0	\N	588000	0
208	2027-01-25	2027-01-25	Mon	3	6	6	Thompson, Emily	2	3034	(555) 490-1737	\N	\N	1	1	\N	4	3	\N	0	\N	750000	0
209	2027-01-06	2027-01-25	Mon	8	22	1	Park, Greta	12	1429	(555) 544-2489	A008-707540	\N	3	6	\N	3	5	\N	0	\N	11310000	0
210	2027-01-08	2027-01-28	Thu	12	40	1	Nakamura, Thomas	14	428	(555) 266-6757	\N	\N	2	8	Bus stop #12	5	6	\N	400000	Equipment rental	8442000	0
211	2027-01-26	2027-01-26	Tue	3	4	1	Rossi, Akiko	12	1622	(555) 544-2489	A003-833701	\N	3	8	\N	4	2	\N	0	\N	5520000	0
212	2027-01-27	2027-01-29	Fri	5	15	6	Murphy, Ana	5	\N	(555) 377-5022	A005-242436	\N	2	12	\N	5	3	\N	0	\N	4924500	0
213	2027-01-05	2027-01-28	Thu	3	7	1	Jackson, Marco	13	1438	(555) 294-8982	A003-735073	Celebrating an anniversary	1	2	\N	3	5	\N	0	\N	1380000	0
214	2027-01-20	2027-01-26	Tue	9	\N	3	Robinson, Ashley	10	\N	(555) 688-8039	\N	\N	1	2	Side street entrance	4	1	\N	0	\N	1173000	0
215	2027-01-13	2027-01-28	Thu	2	\N	2	Nakamura, Wei	18	219	(555) 821-3978	A002-465742	\N	2	2	\N	2	1	\N	0	\N	1173000	0
216	2026-12-26	2027-01-26	Tue	1	1	3	Levy, Lisa	7	1311	(555) 605-8888	A001-931698	\N	6	3	\N	2	6	\N	0	\N	2670000	0
217	2027-01-15	2027-01-27	Wed	7	18	4	Nakamura, Pierre	5	1819	(555) 377-5022	A007-908825	\N	5	2	Lobby bell desk	2	1	\N	50000	Hotel transfer	1030000	0
218	2027-01-24	2027-01-31	Sun	3	4	1	Jones, Noah	1	1422	(555) 591-9798	A003-539268	\N	1	10	\N	4	3	\N	0	\N	4671000	0
219	2027-01-22	2027-01-30	Sat	12	38	2	Nguyen, Pierre	7	\N	(555) 605-8888	A012-645765	\N	2	1	\N	4	2	\N	0	\N	450000	0
220	2026-12-26	2027-02-01	Mon	5	14	3	Park, Priya	11	1903	(555) 902-1682	A005-859650	\N	2	1	\N	2	3	\N	0	\N	586500	0
221	2027-01-08	2027-01-31	Sun	11	36	5	Martinez, Kenji	12	1040	(555) 544-2489	A011-851839	\N	7	2	\N	1	1	\N	400000	Lunch upgrade	1573000	0
222	2027-01-25	2027-01-29	Fri	7	\N	5	Moore, John	18	1511	(555) 821-3978	A007-496390	\N	7	5	Valet stand	5	2	\N	0	\N	2655000	0
223	2027-01-05	2027-02-01	Mon	1	\N	5	Kahale, Linda	16	815	(555) 779-4032	\N	\N	4	5	\N	1	4	\N	0	\N	1470000	0
224	2026-12-28	2027-01-29	Fri	12	39	2	Tanaka, Malia	4	519	(555) 440-8108	A012-421122	\N	1	3	\N	3	5	\N	0	\N	1050000	0
225	2027-01-06	2027-01-30	Sat	12	41	1	Allen, Sofia	11	3030	(555) 902-1682	\N	\N	8	3	Side street entrance	1	1	\N	0	\N	2070000	0
226	2027-01-21	2027-02-03	Wed	4	9	3	Akana, Priya	13	1912	(555) 294-8982	\N	\N	8	2	\N	5	1	\N	0	\N	420000	0
227	2027-01-18	2027-01-31	Sun	3	7	5	Suzuki, Lisa	11	704	(555) 902-1682	A003-756709	\N	3	4	Valet stand	2	3	\N	0	\N	2451500	0
228	2027-02-04	2027-02-04	Thu	8	22	2	Martinez, Linda	8	\N	(555) 761-8772	A008-909358	\N	2	6	\N	5	6	\N	0	\N	3646000	0
229	2026-12-25	2027-01-31	Sun	11	36	1	Young, Lisa	19	\N	(555) 751-1920	A011-964058	\N	3	3	Bus stop #12	3	6	\N	0	\N	2050000	0
230	2027-02-01	2027-02-02	Tue	1	\N	6	Moreau, Charles	18	2322	(555) 821-3978	A001-107559	Call the day before	8	5	\N	5	1	\N	0	\N	1884000	0
231	2026-12-25	2027-02-01	Mon	6	17	2	King, Charles	14	3020	(555) 266-6757	A006-740439	\N	6	6	\N	3	4	\N	0	\N	2900000	0
232	2026-12-24	2027-02-06	Sat	8	24	2	Harris, Thomas	14	1933	(555) 266-6757	A008-698287	\N	5	5	Bus stop #12	3	5	\N	0	\N	2358000	0
233	2026-12-28	2027-02-04	Thu	8	\N	3	Moreau, Richard	6	2024	(555) 558-6430	A008-792911	\N	7	3	\N	2	5	\N	0	\N	1370000	0
234	2027-02-02	2027-02-04	Thu	2	\N	6	Kobayashi, David	6	2416	(555) 558-6430	A002-515571	\N	3	3	\N	2	4	\N	0	\N	1050000	0
235	2027-01-06	2027-02-04	Thu	12	39	2	Martinez, Giulia	9	636	(555) 422-7025	\N	Late arrival at the hotel	5	3	\N	3	6	\N	0	\N	2070000	0
236	2027-01-05	2027-02-03	Wed	12	41	6	Martin, Sofia	13	2705	(555) 294-8982	A012-672075	\N	6	2	\N	2	2	\N	0	\N	1300000	0
237	2027-01-24	2027-02-08	Mon	2	2	5	Kobayashi, Yuki	4	2320	(555) 440-8108	A002-564975	\N	2	6	\N	1	1	\N	0	\N	4780000	0
238	2027-02-05	2027-02-08	Mon	12	\N	1	O'Brien, Wei	8	2523	(555) 761-8772	A012-566405	\N	1	1	\N	4	6	\N	0	\N	850000	0
239	2026-12-24	2027-02-05	Fri	2	2	3	Walker, Karen	10	2920	(555) 688-8039	A002-503517	\N	1	2	\N	4	2	Birthday	0	\N	1380000	0
240	2026-12-22	2027-02-05	Fri	12	39	3	Cohen, Charles	16	614	(555) 779-4032	A012-679893	\N	8	7	\N	5	6	\N	0	\N	5338000	0
241	2027-01-27	2027-02-05	Fri	10	32	5	Johnson, Giulia	6	2032	(555) 558-6430	A010-723798	\N	6	4	\N	4	6	\N	0	\N	2040000	0
242	2027-01-24	2027-02-08	Mon	2	2	5	Chan, Ana	17	616	(555) 963-2105	A002-263895	\N	6	6	Lobby bell desk	4	5	\N	0	\N	4803000	0
243	2027-01-18	2027-02-07	Sun	3	8	3	Lewis, Sean	17	2804	(555) 963-2105	\N	\N	1	3	Bus stop #12	4	4	\N	0	\N	1504500	0
244	2027-01-01	2027-02-07	Sun	12	\N	6	Mueller, Keoni	11	2730	(555) 902-1682	A012-369845	\N	6	6	\N	5	5	\N	0	\N	3365000	0
245	2027-01-13	2027-02-08	Mon	1	1	6	Scott, Mei	12	\N	(555) 544-2489	A001-959204	\N	7	4	Front entrance	4	1	\N	0	\N	2680000	0
246	2027-01-14	2027-02-07	Sun	9	25	4	Kelly, Daniel	16	2123	(555) 779-4032	A009-647425	\N	8	4	Front entrance	5	2	VIP	0	\N	1008000	0
247	2027-02-02	2027-02-10	Wed	12	41	4	King, Karen	13	1513	(555) 294-8982	\N	\N	6	2	\N	4	5	\N	0	\N	1068000	0
248	2027-01-09	2027-02-08	Mon	12	40	1	Johnson, Ashley	11	201	(555) 902-1682	A012-565784	\N	2	2	\N	3	5	\N	0	\N	765000	0
249	2027-02-05	2027-02-09	Tue	3	5	2	King, Thomas	11	\N	(555) 902-1682	A003-815478	\N	7	4	Front entrance	3	3	\N	0	\N	1656000	0
250	2027-02-01	2027-02-09	Tue	6	17	5	Murphy, Sandra	7	331	(555) 605-8888	A006-236349	\N	1	4	Front entrance	1	4	\N	0	\N	3204000	0
251	2027-01-03	2027-02-11	Thu	7	19	4	O'Brien, Malia	9	213	(555) 422-7025	A007-303649	\N	8	1	\N	5	5	\N	0	\N	855000	0
252	2027-01-17	2027-02-11	Thu	1	1	3	Hernandez, Hiroshi	19	2422	(555) 751-1920	A001-988315	\N	3	1	\N	2	6	\N	0	\N	855000	0
253	2027-02-08	2027-02-12	Fri	3	6	4	Scott, Raj	14	1405	(555) 266-6757	A003-972004	\N	1	3	\N	5	1	\N	100000	Hotel transfer	1045000	0
254	2027-01-30	2027-02-14	Sun	8	24	5	Smith, Lucas	4	428	(555) 440-8108	\N	\N	5	2	\N	3	4	\N	0	\N	1780000	0
255	2027-02-10	2027-02-15	Mon	2	3	6	Harris, Claire	2	2213	(555) 490-1737	A002-874108	\N	8	4	\N	2	5	\N	0	\N	3080000	0
256	2027-01-24	2027-02-13	Sat	9	26	4	Robinson, Mateo	3	1419	(555) 276-0351	A009-179801	\N	7	4	\N	3	6	\N	0	\N	3560000	0
257	2027-01-07	2027-02-12	Fri	5	16	2	Wong, Aoife	8	705	(555) 761-8772	\N	\N	4	8	Front entrance	4	1	\N	0	\N	2328000	0
258	2027-01-31	2027-02-15	Mon	2	3	5	Rodriguez, Betty	6	1538	(555) 558-6430	A002-552053	\N	5	7	\N	5	4	Honeymoon	0	\N	1470000	0
259	2026-12-24	2027-02-15	Mon	10	30	2	Nguyen, Linda	7	2936	(555) 605-8888	A010-725495	\N	4	3	\N	4	2	\N	0	\N	1062000	0
260	2027-02-12	2027-02-13	Sat	3	\N	3	King, Matthew	19	535	(555) 751-1920	A003-623167	\N	5	2	\N	2	1	\N	100000	Park entrance fee	1103000	0
261	2026-12-22	2027-02-14	Sun	8	\N	1	Allen, Priya	9	2102	(555) 422-7025	A008-416185	\N	4	2	\N	5	5	\N	0	\N	780000	0
262	2027-02-06	2027-02-17	Wed	4	\N	6	Murphy, Mei	11	\N	(555) 902-1682	A004-242643	\N	2	7	Valet stand	5	3	\N	0	\N	4449000	0
263	2027-02-03	2027-02-16	Tue	5	15	1	Nakamura, Sean	19	\N	(555) 751-1920	A005-765349	\N	2	2	\N	2	3	\N	50000	Park entrance fee	1550000	0
264	2027-01-19	2027-02-17	Wed	10	29	5	Russo, Kai	8	1508	(555) 761-8772	A010-586567	\N	3	1	\N	5	6	\N	0	\N	1494000	0
265	2027-01-15	2027-02-17	Wed	8	24	1	Park, Thomas	15	827	(555) 558-2196	A008-606753	\N	4	6	\N	5	3	\N	0	\N	4500000	0
266	2027-01-20	2027-02-19	Fri	7	19	5	Singh, Kai	13	2031	(555) 294-8982	A007-055490	\N	4	2	\N	3	1	\N	0	\N	765000	0
267	2027-01-26	2027-02-17	Wed	1	1	5	Wright, Mary	8	2034	(555) 761-8772	A001-756357	\N	4	7	\N	3	1	\N	0	\N	7263000	0
268	2027-01-12	2027-02-20	Sat	11	35	6	Jackson, Sean	10	805	(555) 688-8039	\N	\N	2	4	Bus stop #12	2	1	\N	0	\N	3696000	1
269	2027-01-01	2027-02-19	Fri	4	11	5	King, Linda	15	2307	(555) 558-2196	A004-643047	\N	7	1	Valet stand	5	2	\N	0	\N	750000	0
270	2027-01-24	2027-02-18	Thu	8	23	3	Dubois, Aoife	19	702	(555) 751-1920	\N	\N	8	2	\N	2	5	\N	0	\N	2070000	0
271	2027-02-08	2027-02-20	Sat	4	10	4	Clark, Claire	16	701	(555) 779-4032	A004-336138	\N	8	7	\N	3	5	\N	0	\N	11022000	0
272	2027-01-06	2027-02-19	Fri	10	32	1	Anderson, Patricia	15	1717	(555) 558-2196	A010-520016	Vegetarian meals	3	1	\N	4	4	\N	0	\N	570000	0
273	2027-01-18	2027-02-22	Mon	9	25	3	Jones, Lisa	9	1413	(555) 422-7025	\N	Celebrating an anniversary	5	1	Side street entrance	4	5	\N	0	\N	210000	0
274	2027-02-12	2027-02-19	Fri	3	4	1	King, Mary	12	1726	(555) 544-2489	A003-556012	\N	1	2	\N	4	4	\N	0	\N	1180000	0
275	2027-01-31	2027-02-20	Sat	2	3	1	Allen, Mary	1	\N	(555) 591-9798	A002-954213	\N	1	5	\N	2	5	\N	0	\N	1750000	0
276	2027-01-29	2027-02-20	Sat	7	20	2	Nguyen, Ashley	14	331	(555) 266-6757	\N	\N	8	3	Valet stand	5	2	\N	0	\N	3552000	0
277	2027-01-25	2027-02-22	Mon	6	\N	4	Lewis, Lucas	12	628	(555) 544-2489	A006-257957	\N	2	1	Side street entrance	4	6	\N	0	\N	1494000	0
278	2027-02-22	2027-02-22	Mon	3	\N	5	Scott, Lucia	8	\N	(555) 761-8772	A003-450985	\N	6	4	\N	2	3	\N	0	\N	2760000	0
279	2027-02-15	2027-02-21	Sun	1	1	5	King, Akiko	5	\N	(555) 377-5022	A001-756189	\N	7	5	\N	5	1	\N	0	\N	1890000	0
280	2027-02-13	2027-02-24	Wed	1	1	3	Scott, Charles	14	926	(555) 266-6757	A001-855251	\N	5	1	\N	5	6	\N	0	\N	510000	0
281	2027-02-16	2027-02-21	Sun	11	34	2	Sato, Daniel	11	\N	(555) 902-1682	\N	\N	2	5	\N	1	1	\N	0	\N	2446000	0
282	2027-01-01	2027-02-25	Thu	7	21	4	Singh, Noah	5	2512	(555) 377-5022	A007-532128	\N	3	6	\N	2	1	\N	0	\N	2704500	0
283	2027-01-18	2027-02-25	Thu	8	\N	3	Moreau, Raj	8	\N	(555) 761-8772	A008-320228	\N	8	4	Front entrance	5	1	\N	0	\N	1260000	0
284	2027-02-18	2027-02-24	Wed	8	\N	4	Wilson, Lucas	4	\N	(555) 440-8108	A008-672976	\N	5	2	Bus stop #12	2	3	\N	0	\N	1173000	0
285	2027-01-12	2027-02-23	Tue	11	35	6	Walker, Lucia	19	\N	(555) 751-1920	\N	\N	1	2	\N	1	4	\N	0	\N	1173000	0
286	2027-01-31	2027-02-23	Tue	8	22	5	Lopez, Aoife	12	2825	(555) 544-2489	\N	\N	8	2	\N	4	4	\N	0	\N	828000	0
287	2027-01-12	2027-02-27	Sat	9	27	4	Garcia, Ashley	13	2639	(555) 294-8982	A009-837565	\N	3	13	\N	5	2	\N	0	\N	4590000	0
288	2026-12-31	2027-02-25	Thu	1	\N	3	Smith, Noah	10	931	(555) 688-8039	A001-351705	\N	6	1	Front entrance	3	5	\N	50000	Equipment rental	1544000	0
289	2027-02-27	2027-02-28	Sun	10	\N	3	Chan, Michael	14	2315	(555) 266-6757	A010-789302	\N	2	8	\N	3	1	\N	250000	Park entrance fee	3706000	0
290	2027-02-07	2027-02-27	Sat	7	19	1	Williams, Karen	11	722	(555) 902-1682	A007-789128	\N	6	9	\N	3	1	\N	0	\N	8248000	0
291	2027-02-18	2027-02-26	Fri	4	\N	1	Harris, Giulia	15	821	(555) 558-2196	\N	\N	3	4	\N	4	2	\N	0	\N	2040000	0
292	2027-01-28	2027-03-01	Mon	9	25	4	Fischer, Leilani	15	1819	(555) 558-2196	\N	\N	5	4	\N	2	5	\N	250000	Hotel transfer	3650000	0
293	2027-02-20	2027-02-26	Fri	8	\N	3	Dubois, Matthew	15	3007	(555) 558-2196	\N	\N	4	1	\N	3	1	\N	0	\N	1035000	0
294	2027-01-26	2027-02-27	Sat	2	3	4	Brown, William	8	221	(555) 761-8772	\N	\N	8	4	Lobby bell desk	5	2	\N	0	\N	2560000	0
295	2027-02-01	2027-03-01	Mon	12	\N	2	Allen, Pedro	2	\N	(555) 490-1737	A012-496260	\N	8	3	\N	1	2	\N	400000	Photo package	3505000	0
296	2027-01-21	2027-03-01	Mon	5	\N	4	Sato, Joseph	17	2640	(555) 963-2105	A005-952062	\N	7	3	\N	4	2	\N	100000	Park entrance fee	2012500	0
297	2027-02-19	2027-03-03	Wed	7	20	5	Thompson, Akiko	1	815	(555) 591-9798	A007-691532	\N	6	10	\N	1	1	\N	50000	Hotel transfer	6269000	0
298	2027-02-25	2027-02-28	Sun	4	11	3	Taylor, Lisa	12	334	(555) 544-2489	\N	\N	6	4	Front entrance	3	6	\N	0	\N	4590000	0
299	2027-02-27	2027-03-03	Wed	5	14	1	Thompson, Sandra	8	309	(555) 761-8772	A005-607973	Speaks Japanese only	4	2	Bus stop #12	1	3	\N	0	\N	2988000	0
300	2027-02-07	2027-03-01	Mon	7	21	2	Johnson, Wei	5	210	(555) 377-5022	A007-593009	\N	4	2	\N	1	6	\N	0	\N	1300000	0
\.


--
-- Data for Name: res2; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.res2 (r2id, r2link, r2tour, r2special, r2descrip, r2descrip2, r2pax, r2price, r2total, r2time, r2group, r2amtcollect, r2comm, r2notes, r2commpaid, r2datepaid, r2checknum) FROM stdin;
1	1	12	36	Botanical Garden Tour	Adult	6	450000	2700000	10:00:00	1	0	300000	\N	1	2026-12-15	2612006
2	2	12	37	Botanical Garden Tour	Child (3-11)	5	270000	1350000	10:00:00	10	0	125000	\N	1	2026-12-15	2612002
3	3	11	35	Dinner Show and Luau	Senior (65+)	3	1035000	3105000	17:30:00	10	0	310500	Birthday on the day	0	\N	\N
4	4	2	6	Harbor Sunset Cruise	Child (3-11)	2	390000	780000	17:00:00	7	0	100000	\N	1	2026-12-15	2612010
5	5	12	37	Botanical Garden Tour	Child (3-11)	3	270000	810000	10:00:00	6	810000	81000	\N	1	2026-12-15	2612009
6	6	8	24	Whale Watching Cruise	Adult	2	850000	1700000	08:00:00	\N	1700000	340000	\N	1	2026-12-15	2612008
7	7	8	25	Whale Watching Cruise	Child (3-11)	2	510000	1020000	14:00:00	5	0	50000	\N	1	2026-12-15	2612002
8	8	9	27	Plantation and Farm Tour	Child (3-11)	2	354000	708000	09:30:00	8	708000	106200	\N	1	2026-12-15	2612003
9	8	12	38	Botanical Garden Tour	Hotel desk rate	2	382500	765000	\N	1	765000	114750	\N	1	2026-12-15	2612003
10	9	10	30	Helicopter Coast Flight	Adult	7	2490000	17430000	11:00:00	6	17430000	2614500	\N	0	\N	\N
11	10	4	13	City Lights Evening Tour	Winter promo	2	367500	735000	19:00:00	\N	0	100000	\N	1	2026-12-15	2612010
12	11	5	14	Snorkel Reef Adventure	Adult	1	950000	950000	12:30:00	\N	0	50000	\N	1	2026-12-15	2612010
13	11	7	20	Historic Downtown Walk	Adult	1	350000	350000	14:00:00	3	0	50000	\N	0	\N	\N
14	12	9	27	Plantation and Farm Tour	Child (3-11)	2	354000	708000	09:30:00	6	0	106200	Bring reef-safe sunscreen	1	2026-12-15	2612003
15	13	10	32	Helicopter Coast Flight	Winter promo	2	1867500	3735000	15:00:00	9	0	747000	\N	1	2026-12-15	2612008
16	14	8	25	Whale Watching Cruise	Child (3-11)	1	510000	510000	08:00:00	\N	0	51000	\N	1	2026-12-15	2612009
17	15	11	34	Dinner Show and Luau	Child (3-11)	6	690000	4140000	17:30:00	10	0	621000	\N	1	2026-12-15	2612011
18	16	8	24	Whale Watching Cruise	Adult	1	850000	850000	14:00:00	\N	0	25000	\N	1	2026-12-15	2612002
19	17	10	31	Helicopter Coast Flight	Child (3-11)	2	1494000	2988000	13:00:00	\N	0	448200	\N	1	2026-12-15	2612011
20	18	11	35	Dinner Show and Luau	Senior (65+)	2	1035000	2070000	17:30:00	\N	0	414000	\N	1	2026-12-15	2612008
21	18	4	11	City Lights Evening Tour	Adult	3	490000	1470000	19:00:00	\N	0	294000	\N	1	2026-12-15	2612008
22	19	4	11	City Lights Evening Tour	Adult	4	490000	1960000	19:00:00	4	0	0	\N	0	\N	\N
23	19	5	16	Snorkel Reef Adventure	Senior (65+)	3	855000	2565000	08:30:00	5	0	0	\N	0	\N	\N
24	20	7	22	Historic Downtown Walk	Senior (65+)	3	315000	945000	\N	8	0	94500	\N	1	2026-12-15	2612007
25	21	3	7	Volcano Crater Hike	Adult	2	750000	1500000	06:30:00	\N	0	225000	\N	1	2026-12-15	2612003
26	21	9	28	Plantation and Farm Tour	Senior (65+)	1	531000	531000	09:30:00	\N	0	79650	\N	1	2026-12-15	2612003
27	22	4	12	City Lights Evening Tour	Child (3-11)	2	294000	588000	19:00:00	7	0	0	\N	0	\N	\N
28	23	7	22	Historic Downtown Walk	Senior (65+)	4	315000	1260000	09:00:00	4	0	0	\N	0	\N	\N
29	23	4	12	City Lights Evening Tour	Child (3-11)	2	294000	588000	19:00:00	\N	0	0	\N	0	\N	\N
30	24	6	17	Waterfall Rainforest Walk	Adult	3	690000	2070000	08:00:00	\N	0	150000	\N	1	2026-12-15	2612006
31	25	6	19	Waterfall Rainforest Walk	Hotel desk rate	2	586500	1173000	08:00:00	4	0	175950	\N	1	2026-12-15	2612011
32	26	3	9	Volcano Crater Hike	Senior (65+)	4	675000	2700000	06:30:00	\N	0	337500	\N	1	2026-12-15	2612005
33	27	8	25	Whale Watching Cruise	Child (3-11)	2	510000	1020000	08:00:00	6	0	153000	\N	1	2026-12-15	2612003
34	27	6	19	Waterfall Rainforest Walk	Hotel desk rate	1	586500	586500	08:00:00	\N	0	87975	\N	0	\N	\N
35	28	12	38	Botanical Garden Tour	Hotel desk rate	1	382500	382500	10:00:00	8	0	38250	\N	1	2026-12-15	2612009
36	29	8	24	Whale Watching Cruise	Adult	6	850000	5100000	08:00:00	5	0	510000	\N	1	2026-12-15	2612009
37	30	5	16	Snorkel Reef Adventure	Senior (65+)	3	855000	2565000	12:30:00	4	0	150000	\N	1	2026-12-15	2612010
38	31	9	28	Plantation and Farm Tour	Senior (65+)	2	531000	1062000	09:30:00	9	0	212400	\N	1	2026-12-15	2612008
39	32	11	34	Dinner Show and Luau	Child (3-11)	3	690000	2070000	17:30:00	3	0	75000	\N	1	2026-12-15	2612002
40	32	8	24	Whale Watching Cruise	Adult	4	850000	3400000	14:00:00	1	0	100000	\N	1	2026-12-15	2612002
41	32	8	25	Whale Watching Cruise	Child (3-11)	2	510000	1020000	\N	\N	0	50000	\N	1	2026-12-15	2612002
42	33	8	25	Whale Watching Cruise	Child (3-11)	2	510000	1020000	08:00:00	\N	0	153000	\N	1	2026-12-15	2612001
43	34	9	28	Plantation and Farm Tour	Senior (65+)	5	531000	2655000	09:30:00	\N	0	0	\N	0	\N	\N
44	34	8	24	Whale Watching Cruise	Adult	7	850000	5950000	14:00:00	1	0	0	\N	0	\N	\N
45	34	1	1	Circle Island Tour	Adult	3	890000	2670000	08:00:00	6	0	0	\N	0	\N	\N
46	35	12	36	Botanical Garden Tour	Adult	2	450000	900000	10:00:00	4	0	50000	\N	1	2026-12-15	2612002
47	35	6	19	Waterfall Rainforest Walk	Hotel desk rate	2	586500	1173000	13:00:00	7	0	50000	\N	1	2026-12-15	2612002
48	36	4	13	City Lights Evening Tour	Winter promo	2	367500	735000	19:00:00	7	735000	100000	\N	0	\N	\N
49	37	5	16	Snorkel Reef Adventure	Senior (65+)	3	855000	2565000	12:30:00	10	0	256500	\N	1	2026-12-15	2612007
50	37	3	10	Volcano Crater Hike	Hotel desk rate	1	637500	637500	\N	10	0	63750	\N	1	2026-12-15	2612007
51	37	8	25	Whale Watching Cruise	Child (3-11)	6	510000	3060000	08:00:00	\N	0	306000	\N	0	\N	\N
52	37	3	8	Volcano Crater Hike	Child (3-11)	2	450000	900000	09:00:00	\N	0	90000	\N	1	2026-12-15	2612007
53	38	12	38	Botanical Garden Tour	Hotel desk rate	2	382500	765000	10:00:00	\N	0	114750	\N	0	\N	\N
54	38	1	4	Circle Island Tour	Winter promo	3	667500	2002500	08:00:00	\N	0	300375	\N	1	2026-12-15	2612001
55	39	8	24	Whale Watching Cruise	Adult	1	850000	850000	11:00:00	8	0	85000	Birthday on the day	1	2026-12-15	2612007
56	40	2	6	Harbor Sunset Cruise	Child (3-11)	4	390000	1560000	17:00:00	\N	0	312000	\N	1	2026-12-15	2612008
57	40	6	19	Waterfall Rainforest Walk	Hotel desk rate	2	586500	1173000	08:00:00	\N	0	234600	Vegetarian lunch	1	2026-12-15	2612008
58	40	1	4	Circle Island Tour	Winter promo	3	667500	2002500	08:00:00	9	0	400500	\N	1	2026-12-15	2612008
59	41	11	34	Dinner Show and Luau	Child (3-11)	1	690000	690000	17:30:00	8	0	103500	\N	1	2026-12-15	2612001
60	41	11	35	Dinner Show and Luau	Senior (65+)	2	1035000	2070000	17:30:00	9	0	310500	\N	1	2026-12-15	2612001
61	42	11	34	Dinner Show and Luau	Child (3-11)	4	690000	2760000	17:30:00	\N	0	414000	\N	0	\N	\N
62	42	4	13	City Lights Evening Tour	Winter promo	2	367500	735000	19:00:00	4	0	110250	\N	1	2026-12-15	2612003
63	42	3	7	Volcano Crater Hike	Adult	2	750000	1500000	06:30:00	8	0	225000	\N	1	2026-12-15	2612003
64	42	7	22	Historic Downtown Walk	Senior (65+)	6	315000	1890000	09:00:00	5	0	283500	\N	1	2026-12-15	2612003
65	43	2	5	Harbor Sunset Cruise	Adult	3	650000	1950000	17:00:00	8	0	292500	\N	1	2026-12-15	2612001
66	43	8	25	Whale Watching Cruise	Child (3-11)	4	510000	2040000	08:00:00	\N	0	306000	\N	1	2026-12-15	2612001
67	44	7	22	Historic Downtown Walk	Senior (65+)	4	315000	1260000	09:00:00	5	0	200000	\N	1	2026-12-15	2612010
68	45	5	16	Snorkel Reef Adventure	Senior (65+)	3	855000	2565000	12:30:00	8	2565000	320625	\N	1	2026-12-15	2612005
69	45	12	38	Botanical Garden Tour	Hotel desk rate	1	382500	382500	10:00:00	9	382500	47813	\N	1	2026-12-15	2612005
70	46	7	22	Historic Downtown Walk	Senior (65+)	1	315000	315000	14:00:00	10	315000	0	\N	0	\N	\N
71	47	3	10	Volcano Crater Hike	Hotel desk rate	3	637500	1912500	09:00:00	1	0	191250	\N	1	2026-12-15	2612007
72	48	1	2	Circle Island Tour	Child (3-11)	2	534000	1068000	08:00:00	\N	0	160200	\N	1	2026-12-15	2612003
73	48	4	13	City Lights Evening Tour	Winter promo	5	367500	1837500	19:00:00	\N	0	275625	\N	1	2026-12-15	2612003
74	49	7	21	Historic Downtown Walk	Child (3-11)	4	210000	840000	14:00:00	\N	0	126000	\N	1	2026-12-15	2612003
75	49	9	29	Plantation and Farm Tour	Hotel desk rate	2	501500	1003000	09:30:00	3	0	150450	\N	1	2026-12-15	2612003
76	49	10	32	Helicopter Coast Flight	Winter promo	2	1867500	3735000	09:00:00	2	0	560250	\N	0	\N	\N
77	50	8	24	Whale Watching Cruise	Adult	5	850000	4250000	11:00:00	2	0	850000	\N	1	2026-12-15	2612008
78	51	12	38	Botanical Garden Tour	Hotel desk rate	2	382500	765000	10:00:00	9	765000	76500	\N	1	2026-12-15	2612009
79	52	6	18	Waterfall Rainforest Walk	Child (3-11)	1	414000	414000	08:00:00	\N	0	0	\N	0	\N	\N
80	52	8	25	Whale Watching Cruise	Child (3-11)	1	510000	510000	08:00:00	\N	0	0	\N	0	\N	\N
81	53	11	34	Dinner Show and Luau	Child (3-11)	1	690000	690000	17:30:00	8	0	103500	\N	0	\N	\N
82	53	6	17	Waterfall Rainforest Walk	Adult	2	690000	1380000	08:00:00	6	0	207000	\N	1	2026-12-15	2612011
83	54	10	30	Helicopter Coast Flight	Adult	1	2490000	2490000	09:00:00	\N	0	373500	\N	0	\N	\N
84	54	2	6	Harbor Sunset Cruise	Child (3-11)	2	390000	780000	17:00:00	\N	0	117000	\N	1	2026-12-15	2612011
85	55	6	18	Waterfall Rainforest Walk	Child (3-11)	1	414000	414000	08:00:00	2	0	51750	\N	1	2026-12-15	2612005
86	56	12	37	Botanical Garden Tour	Child (3-11)	3	270000	810000	10:00:00	8	0	121500	\N	1	2026-12-15	2612003
87	57	7	20	Historic Downtown Walk	Adult	1	350000	350000	14:00:00	5	0	0	\N	0	\N	\N
88	57	11	34	Dinner Show and Luau	Child (3-11)	2	690000	1380000	17:30:00	7	0	0	\N	0	\N	\N
89	58	11	33	Dinner Show and Luau	Adult	1	1150000	1150000	17:30:00	8	0	115000	\N	1	2026-12-15	2612007
90	59	3	10	Volcano Crater Hike	Hotel desk rate	2	637500	1275000	06:30:00	9	1275000	127500	\N	0	\N	\N
91	60	3	8	Volcano Crater Hike	Child (3-11)	4	450000	1800000	09:00:00	1	0	0	\N	0	\N	\N
92	61	10	31	Helicopter Coast Flight	Child (3-11)	6	1494000	8964000	\N	\N	0	1344600	\N	1	2026-12-15	2612011
93	62	9	29	Plantation and Farm Tour	Hotel desk rate	1	501500	501500	\N	6	0	0	\N	0	\N	\N
94	63	12	36	Botanical Garden Tour	Adult	4	450000	1800000	10:00:00	1	0	360000	\N	1	2026-12-15	2612008
95	63	2	5	Harbor Sunset Cruise	Adult	4	650000	2600000	17:00:00	1	0	520000	\N	1	2026-12-15	2612008
96	64	1	4	Circle Island Tour	Winter promo	4	667500	2670000	07:30:00	6	2670000	333750	\N	1	2026-12-15	2612005
97	64	11	33	Dinner Show and Luau	Adult	5	1150000	5750000	17:30:00	\N	5750000	718750	\N	1	2026-12-15	2612005
98	65	9	26	Plantation and Farm Tour	Adult	4	590000	2360000	09:30:00	\N	0	236000	\N	1	2026-12-15	2612009
99	66	11	35	Dinner Show and Luau	Senior (65+)	5	1035000	5175000	\N	\N	5175000	646875	\N	1	2026-12-15	2612005
100	66	7	21	Historic Downtown Walk	Child (3-11)	5	210000	1050000	09:00:00	1	1050000	131250	\N	1	2026-12-15	2612005
101	66	1	4	Circle Island Tour	Winter promo	2	667500	1335000	07:30:00	\N	1335000	166875	\N	1	2026-12-15	2612005
102	67	5	14	Snorkel Reef Adventure	Adult	6	950000	5700000	08:30:00	4	0	300000	\N	1	2026-12-15	2612006
103	67	3	9	Volcano Crater Hike	Senior (65+)	2	675000	1350000	09:00:00	9	0	100000	\N	1	2026-12-15	2612006
104	67	5	16	Snorkel Reef Adventure	Senior (65+)	1	855000	855000	08:30:00	3	0	50000	\N	1	2026-12-15	2612006
105	67	6	19	Waterfall Rainforest Walk	Hotel desk rate	2	586500	1173000	08:00:00	\N	0	100000	\N	0	\N	\N
106	68	1	1	Circle Island Tour	Adult	3	890000	2670000	08:00:00	5	0	150000	\N	1	2026-12-15	2612010
107	69	5	16	Snorkel Reef Adventure	Senior (65+)	2	855000	1710000	12:30:00	7	0	256500	\N	0	\N	\N
108	70	8	25	Whale Watching Cruise	Child (3-11)	1	510000	510000	\N	2	0	51000	\N	0	\N	\N
109	70	3	10	Volcano Crater Hike	Hotel desk rate	4	637500	2550000	06:30:00	10	0	255000	\N	0	\N	\N
110	70	11	33	Dinner Show and Luau	Adult	4	1150000	4600000	17:30:00	\N	0	460000	Window seats please	1	2026-12-15	2612007
111	71	12	37	Botanical Garden Tour	Child (3-11)	1	270000	270000	10:00:00	1	0	0	\N	0	\N	\N
112	72	12	38	Botanical Garden Tour	Hotel desk rate	1	382500	382500	10:00:00	6	0	57375	\N	1	2027-01-15	2701003
113	72	2	6	Harbor Sunset Cruise	Child (3-11)	2	390000	780000	17:00:00	3	0	117000	\N	1	2027-01-15	2701003
114	73	3	7	Volcano Crater Hike	Adult	2	750000	1500000	09:00:00	\N	0	100000	\N	0	\N	\N
115	74	10	31	Helicopter Coast Flight	Child (3-11)	4	1494000	5976000	\N	\N	5976000	0	\N	0	\N	\N
116	75	7	23	Historic Downtown Walk	Winter promo	4	262500	1050000	09:00:00	\N	0	0	\N	0	\N	\N
117	75	12	36	Botanical Garden Tour	Adult	1	450000	450000	10:00:00	2	0	0	\N	0	\N	\N
118	76	5	14	Snorkel Reef Adventure	Adult	4	950000	3800000	08:30:00	\N	0	200000	Vegetarian lunch	1	2027-01-15	2701010
119	77	5	15	Snorkel Reef Adventure	Child (3-11)	2	570000	1140000	12:30:00	3	0	0	\N	0	\N	\N
120	78	8	24	Whale Watching Cruise	Adult	2	850000	1700000	11:00:00	\N	0	0	\N	0	\N	\N
121	78	6	17	Waterfall Rainforest Walk	Adult	2	690000	1380000	08:00:00	\N	0	0	\N	0	\N	\N
122	79	4	12	City Lights Evening Tour	Child (3-11)	7	294000	2058000	19:00:00	\N	0	350000	\N	0	\N	\N
123	80	10	30	Helicopter Coast Flight	Adult	2	2490000	4980000	13:00:00	2	0	50000	\N	0	\N	\N
124	81	5	14	Snorkel Reef Adventure	Adult	2	950000	1900000	08:30:00	8	0	285000	\N	0	\N	\N
125	82	12	36	Botanical Garden Tour	Adult	2	450000	900000	10:00:00	2	900000	0	\N	0	\N	\N
126	82	11	33	Dinner Show and Luau	Adult	2	1150000	2300000	17:30:00	\N	2300000	0	\N	0	\N	\N
127	82	4	12	City Lights Evening Tour	Child (3-11)	1	294000	294000	19:00:00	4	294000	0	\N	0	\N	\N
128	82	10	32	Helicopter Coast Flight	Winter promo	2	1867500	3735000	09:00:00	\N	3735000	0	\N	0	\N	\N
129	83	5	14	Snorkel Reef Adventure	Adult	4	950000	3800000	12:30:00	5	0	380000	\N	0	\N	\N
130	84	10	32	Helicopter Coast Flight	Winter promo	3	1867500	5602500	11:00:00	5	5602500	840375	\N	0	\N	\N
131	85	5	15	Snorkel Reef Adventure	Child (3-11)	4	570000	2280000	12:30:00	10	0	342000	\N	0	\N	\N
132	86	1	3	Circle Island Tour	Senior (65+)	2	801000	1602000	07:30:00	10	1602000	240300	\N	0	\N	\N
133	86	1	2	Circle Island Tour	Child (3-11)	1	534000	534000	08:00:00	5	534000	80100	\N	0	\N	\N
134	87	1	4	Circle Island Tour	Winter promo	3	667500	2002500	08:00:00	7	0	300375	\N	0	\N	\N
135	87	5	15	Snorkel Reef Adventure	Child (3-11)	1	570000	570000	08:30:00	3	0	85500	\N	0	\N	\N
136	87	10	30	Helicopter Coast Flight	Adult	2	2490000	4980000	11:00:00	5	0	747000	Vegetarian lunch	0	\N	\N
137	88	4	12	City Lights Evening Tour	Child (3-11)	6	294000	1764000	19:00:00	8	0	150000	\N	0	\N	\N
138	89	5	14	Snorkel Reef Adventure	Adult	4	950000	3800000	12:30:00	\N	0	0	\N	0	\N	\N
139	90	11	35	Dinner Show and Luau	Senior (65+)	7	1035000	7245000	17:30:00	5	0	1086750	\N	0	\N	\N
140	91	12	36	Botanical Garden Tour	Adult	2	450000	900000	10:00:00	\N	900000	135000	\N	0	\N	\N
141	92	5	14	Snorkel Reef Adventure	Adult	3	950000	2850000	\N	9	0	150000	Window seats please	0	\N	\N
142	92	11	34	Dinner Show and Luau	Child (3-11)	2	690000	1380000	17:30:00	3	0	100000	\N	0	\N	\N
143	93	2	6	Harbor Sunset Cruise	Child (3-11)	4	390000	1560000	17:00:00	10	0	200000	Vegetarian lunch	0	\N	\N
144	94	1	4	Circle Island Tour	Winter promo	2	667500	1335000	\N	6	0	166875	\N	0	\N	\N
145	94	1	3	Circle Island Tour	Senior (65+)	1	801000	801000	07:30:00	\N	0	100125	\N	0	\N	\N
146	95	11	35	Dinner Show and Luau	Senior (65+)	2	1035000	2070000	17:30:00	5	0	100000	\N	0	\N	\N
147	95	11	33	Dinner Show and Luau	Adult	2	1150000	2300000	17:30:00	4	0	100000	\N	0	\N	\N
148	96	10	31	Helicopter Coast Flight	Child (3-11)	4	1494000	5976000	15:00:00	4	0	597600	\N	0	\N	\N
149	96	10	30	Helicopter Coast Flight	Adult	4	2490000	9960000	13:00:00	3	0	996000	\N	0	\N	\N
150	96	4	13	City Lights Evening Tour	Winter promo	6	367500	2205000	\N	\N	0	220500	\N	0	\N	\N
151	97	12	38	Botanical Garden Tour	Hotel desk rate	1	382500	382500	10:00:00	\N	0	38250	\N	0	\N	\N
152	97	4	11	City Lights Evening Tour	Adult	3	490000	1470000	19:00:00	4	0	147000	\N	0	\N	\N
153	98	2	6	Harbor Sunset Cruise	Child (3-11)	2	390000	780000	17:00:00	\N	0	117000	\N	0	\N	\N
154	98	6	18	Waterfall Rainforest Walk	Child (3-11)	2	414000	828000	08:00:00	2	0	124200	\N	0	\N	\N
155	98	9	28	Plantation and Farm Tour	Senior (65+)	2	531000	1062000	09:30:00	2	0	159300	\N	0	\N	\N
156	98	4	11	City Lights Evening Tour	Adult	2	490000	980000	19:00:00	\N	0	147000	\N	0	\N	\N
157	99	4	13	City Lights Evening Tour	Winter promo	2	367500	735000	19:00:00	10	0	0	\N	0	\N	\N
158	100	8	24	Whale Watching Cruise	Adult	4	850000	3400000	08:00:00	1	0	510000	Vegetarian lunch	0	\N	\N
159	100	6	18	Waterfall Rainforest Walk	Child (3-11)	2	414000	828000	08:00:00	\N	0	124200	\N	0	\N	\N
160	101	7	22	Historic Downtown Walk	Senior (65+)	7	315000	2205000	14:00:00	2	0	220500	\N	0	\N	\N
161	102	6	18	Waterfall Rainforest Walk	Child (3-11)	2	414000	828000	13:00:00	9	0	103500	\N	0	\N	\N
162	102	1	1	Circle Island Tour	Adult	2	890000	1780000	08:00:00	9	0	222500	\N	0	\N	\N
163	103	6	18	Waterfall Rainforest Walk	Child (3-11)	4	414000	1656000	13:00:00	4	1656000	331200	\N	0	\N	\N
164	104	10	32	Helicopter Coast Flight	Winter promo	1	1867500	1867500	09:00:00	3	0	233438	\N	0	\N	\N
165	104	3	7	Volcano Crater Hike	Adult	2	750000	1500000	09:00:00	\N	0	187500	\N	0	\N	\N
166	105	6	19	Waterfall Rainforest Walk	Hotel desk rate	1	586500	586500	13:00:00	1	0	0	\N	0	\N	\N
167	105	1	3	Circle Island Tour	Senior (65+)	3	801000	2403000	\N	\N	0	0	\N	0	\N	\N
168	106	12	37	Botanical Garden Tour	Child (3-11)	2	270000	540000	10:00:00	\N	0	50000	\N	0	\N	\N
169	106	5	15	Snorkel Reef Adventure	Child (3-11)	5	570000	2850000	12:30:00	5	0	125000	\N	0	\N	\N
170	106	9	28	Plantation and Farm Tour	Senior (65+)	1	531000	531000	09:30:00	1	0	25000	\N	0	\N	\N
171	107	10	31	Helicopter Coast Flight	Child (3-11)	1	1494000	1494000	13:00:00	\N	0	186750	\N	0	\N	\N
172	108	8	24	Whale Watching Cruise	Adult	4	850000	3400000	11:00:00	5	3400000	100000	\N	0	\N	\N
173	109	5	14	Snorkel Reef Adventure	Adult	5	950000	4750000	12:30:00	2	0	250000	\N	0	\N	\N
174	110	6	18	Waterfall Rainforest Walk	Child (3-11)	3	414000	1242000	08:00:00	\N	0	150000	\N	0	\N	\N
175	111	1	3	Circle Island Tour	Senior (65+)	2	801000	1602000	07:30:00	7	1602000	100000	\N	0	\N	\N
176	112	2	5	Harbor Sunset Cruise	Adult	3	650000	1950000	17:00:00	\N	0	0	Bring reef-safe sunscreen	0	\N	\N
177	112	6	19	Waterfall Rainforest Walk	Hotel desk rate	2	586500	1173000	08:00:00	\N	0	0	\N	0	\N	\N
178	113	8	25	Whale Watching Cruise	Child (3-11)	7	510000	3570000	14:00:00	1	0	535500	\N	0	\N	\N
179	113	1	3	Circle Island Tour	Senior (65+)	4	801000	3204000	08:00:00	9	0	480600	\N	0	\N	\N
180	114	3	10	Volcano Crater Hike	Hotel desk rate	3	637500	1912500	06:30:00	8	0	286875	Vegetarian lunch	0	\N	\N
181	114	1	1	Circle Island Tour	Adult	2	890000	1780000	08:00:00	\N	0	267000	\N	0	\N	\N
182	115	4	12	City Lights Evening Tour	Child (3-11)	2	294000	588000	\N	3	0	88200	\N	0	\N	\N
183	116	2	6	Harbor Sunset Cruise	Child (3-11)	4	390000	1560000	17:00:00	8	0	200000	\N	0	\N	\N
184	117	8	25	Whale Watching Cruise	Child (3-11)	2	510000	1020000	14:00:00	\N	0	50000	\N	0	\N	\N
185	117	9	26	Plantation and Farm Tour	Adult	2	590000	1180000	09:30:00	2	0	50000	\N	0	\N	\N
186	117	3	7	Volcano Crater Hike	Adult	2	750000	1500000	06:30:00	8	0	50000	\N	0	\N	\N
187	118	5	14	Snorkel Reef Adventure	Adult	2	950000	1900000	08:30:00	\N	1900000	100000	\N	0	\N	\N
188	119	3	7	Volcano Crater Hike	Adult	2	750000	1500000	06:30:00	\N	1500000	225000	\N	0	\N	\N
189	119	11	35	Dinner Show and Luau	Senior (65+)	2	1035000	2070000	17:30:00	3	2070000	310500	\N	0	\N	\N
190	120	1	1	Circle Island Tour	Adult	2	890000	1780000	08:00:00	\N	0	267000	\N	0	\N	\N
191	120	5	15	Snorkel Reef Adventure	Child (3-11)	1	570000	570000	08:30:00	6	0	85500	\N	0	\N	\N
192	121	2	5	Harbor Sunset Cruise	Adult	2	650000	1300000	17:00:00	\N	0	0	\N	0	\N	\N
193	122	1	1	Circle Island Tour	Adult	2	890000	1780000	\N	\N	0	267000	\N	0	\N	\N
194	122	1	2	Circle Island Tour	Child (3-11)	1	534000	534000	08:00:00	3	0	80100	\N	0	\N	\N
195	123	4	12	City Lights Evening Tour	Child (3-11)	5	294000	1470000	19:00:00	\N	0	250000	\N	0	\N	\N
196	124	2	5	Harbor Sunset Cruise	Adult	2	650000	1300000	17:00:00	\N	0	0	\N	0	\N	\N
197	125	10	31	Helicopter Coast Flight	Child (3-11)	2	1494000	2988000	13:00:00	\N	0	0	\N	0	\N	\N
198	125	11	33	Dinner Show and Luau	Adult	6	1150000	6900000	17:30:00	7	0	0	\N	0	\N	\N
199	125	4	12	City Lights Evening Tour	Child (3-11)	1	294000	294000	19:00:00	6	0	0	\N	0	\N	\N
200	125	12	37	Botanical Garden Tour	Child (3-11)	3	270000	810000	10:00:00	\N	0	0	\N	0	\N	\N
201	126	6	17	Waterfall Rainforest Walk	Adult	2	690000	1380000	08:00:00	\N	0	138000	Vegetarian lunch	0	\N	\N
202	127	1	3	Circle Island Tour	Senior (65+)	1	801000	801000	07:30:00	\N	0	0	\N	0	\N	\N
203	127	8	24	Whale Watching Cruise	Adult	3	850000	2550000	\N	9	0	0	\N	0	\N	\N
204	128	10	30	Helicopter Coast Flight	Adult	4	2490000	9960000	11:00:00	\N	0	200000	\N	0	\N	\N
205	128	12	36	Botanical Garden Tour	Adult	1	450000	450000	10:00:00	\N	0	50000	\N	0	\N	\N
206	129	2	6	Harbor Sunset Cruise	Child (3-11)	5	390000	1950000	\N	3	0	195000	\N	0	\N	\N
207	129	2	5	Harbor Sunset Cruise	Adult	4	650000	2600000	17:00:00	\N	0	260000	\N	0	\N	\N
208	130	10	31	Helicopter Coast Flight	Child (3-11)	2	1494000	2988000	09:00:00	\N	0	50000	\N	0	\N	\N
209	130	6	17	Waterfall Rainforest Walk	Adult	4	690000	2760000	13:00:00	\N	0	100000	\N	0	\N	\N
210	131	4	11	City Lights Evening Tour	Adult	2	490000	980000	19:00:00	8	980000	0	\N	0	\N	\N
211	132	2	6	Harbor Sunset Cruise	Child (3-11)	2	390000	780000	17:00:00	8	0	117000	Window seats please	0	\N	\N
212	133	5	14	Snorkel Reef Adventure	Adult	4	950000	3800000	12:30:00	\N	0	570000	\N	0	\N	\N
213	134	8	24	Whale Watching Cruise	Adult	2	850000	1700000	14:00:00	9	0	0	\N	0	\N	\N
214	135	3	7	Volcano Crater Hike	Adult	2	750000	1500000	09:00:00	\N	0	187500	\N	0	\N	\N
215	135	12	37	Botanical Garden Tour	Child (3-11)	5	270000	1350000	\N	\N	0	168750	\N	0	\N	\N
216	136	9	27	Plantation and Farm Tour	Child (3-11)	2	354000	708000	09:30:00	\N	0	106200	\N	0	\N	\N
217	136	2	6	Harbor Sunset Cruise	Child (3-11)	5	390000	1950000	17:00:00	10	0	292500	\N	0	\N	\N
218	137	5	14	Snorkel Reef Adventure	Adult	3	950000	2850000	08:30:00	10	0	150000	\N	0	\N	\N
219	137	9	28	Plantation and Farm Tour	Senior (65+)	7	531000	3717000	09:30:00	\N	0	350000	\N	0	\N	\N
220	137	8	24	Whale Watching Cruise	Adult	2	850000	1700000	11:00:00	3	0	100000	\N	0	\N	\N
221	138	3	9	Volcano Crater Hike	Senior (65+)	5	675000	3375000	06:30:00	4	0	337500	\N	0	\N	\N
222	139	4	11	City Lights Evening Tour	Adult	6	490000	2940000	19:00:00	\N	0	150000	\N	0	\N	\N
223	139	4	11	City Lights Evening Tour	Adult	2	490000	980000	19:00:00	3	0	50000	Child seat needed	0	\N	\N
224	139	6	17	Waterfall Rainforest Walk	Adult	2	690000	1380000	13:00:00	5	0	50000	\N	0	\N	\N
225	140	12	38	Botanical Garden Tour	Hotel desk rate	2	382500	765000	10:00:00	7	0	114750	\N	0	\N	\N
226	141	1	2	Circle Island Tour	Child (3-11)	2	534000	1068000	07:30:00	7	0	160200	\N	0	\N	\N
227	142	3	7	Volcano Crater Hike	Adult	4	750000	3000000	06:30:00	\N	0	450000	\N	0	\N	\N
228	143	5	14	Snorkel Reef Adventure	Adult	3	950000	2850000	12:30:00	7	0	285000	\N	0	\N	\N
229	143	6	19	Waterfall Rainforest Walk	Hotel desk rate	3	586500	1759500	13:00:00	\N	0	175950	\N	0	\N	\N
230	144	2	5	Harbor Sunset Cruise	Adult	4	650000	2600000	17:00:00	9	0	0	\N	0	\N	\N
231	145	12	38	Botanical Garden Tour	Hotel desk rate	2	382500	765000	10:00:00	2	765000	0	Birthday on the day	0	\N	\N
232	145	9	26	Plantation and Farm Tour	Adult	3	590000	1770000	09:30:00	\N	1770000	0	\N	0	\N	\N
233	146	9	27	Plantation and Farm Tour	Child (3-11)	2	354000	708000	09:30:00	\N	0	100000	\N	0	\N	\N
234	147	5	15	Snorkel Reef Adventure	Child (3-11)	1	570000	570000	08:30:00	5	0	114000	\N	0	\N	\N
235	147	5	14	Snorkel Reef Adventure	Adult	5	950000	4750000	12:30:00	\N	0	950000	\N	0	\N	\N
236	147	8	24	Whale Watching Cruise	Adult	4	850000	3400000	08:00:00	1	0	680000	\N	0	\N	\N
237	148	4	11	City Lights Evening Tour	Adult	2	490000	980000	19:00:00	9	980000	0	\N	0	\N	\N
238	148	3	10	Volcano Crater Hike	Hotel desk rate	2	637500	1275000	06:30:00	\N	1275000	0	\N	0	\N	\N
239	149	12	37	Botanical Garden Tour	Child (3-11)	1	270000	270000	10:00:00	2	0	27000	\N	0	\N	\N
240	150	11	33	Dinner Show and Luau	Adult	3	1150000	3450000	17:30:00	\N	0	517500	\N	0	\N	\N
241	150	5	14	Snorkel Reef Adventure	Adult	3	950000	2850000	12:30:00	6	0	427500	\N	0	\N	\N
242	151	2	5	Harbor Sunset Cruise	Adult	5	650000	3250000	17:00:00	\N	0	487500	\N	0	\N	\N
243	151	8	25	Whale Watching Cruise	Child (3-11)	4	510000	2040000	08:00:00	\N	0	306000	Birthday on the day	0	\N	\N
244	152	10	31	Helicopter Coast Flight	Child (3-11)	2	1494000	2988000	13:00:00	10	0	448200	\N	0	\N	\N
245	152	10	31	Helicopter Coast Flight	Child (3-11)	2	1494000	2988000	13:00:00	6	0	448200	Child seat needed	0	\N	\N
246	153	8	24	Whale Watching Cruise	Adult	4	850000	3400000	11:00:00	4	0	680000	\N	0	\N	\N
247	154	1	3	Circle Island Tour	Senior (65+)	4	801000	3204000	08:00:00	7	0	320400	Vegetarian lunch	0	\N	\N
248	155	3	9	Volcano Crater Hike	Senior (65+)	1	675000	675000	06:30:00	\N	0	101250	\N	0	\N	\N
249	155	10	30	Helicopter Coast Flight	Adult	2	2490000	4980000	11:00:00	5	0	747000	\N	0	\N	\N
250	156	4	11	City Lights Evening Tour	Adult	2	490000	980000	19:00:00	\N	0	100000	\N	0	\N	\N
251	157	6	17	Waterfall Rainforest Walk	Adult	1	690000	690000	13:00:00	4	0	103500	\N	0	\N	\N
252	158	6	18	Waterfall Rainforest Walk	Child (3-11)	3	414000	1242000	08:00:00	\N	0	155250	\N	0	\N	\N
253	159	5	14	Snorkel Reef Adventure	Adult	2	950000	1900000	08:30:00	6	0	0	\N	0	\N	\N
254	160	2	6	Harbor Sunset Cruise	Child (3-11)	5	390000	1950000	17:00:00	10	0	250000	\N	0	\N	\N
255	161	2	6	Harbor Sunset Cruise	Child (3-11)	2	390000	780000	17:00:00	3	0	50000	\N	0	\N	\N
256	162	4	11	City Lights Evening Tour	Adult	2	490000	980000	19:00:00	9	980000	100000	\N	0	\N	\N
257	162	11	34	Dinner Show and Luau	Child (3-11)	2	690000	1380000	17:30:00	5	1380000	100000	\N	0	\N	\N
258	163	6	17	Waterfall Rainforest Walk	Adult	4	690000	2760000	08:00:00	3	0	414000	\N	0	\N	\N
259	163	2	6	Harbor Sunset Cruise	Child (3-11)	2	390000	780000	17:00:00	\N	0	117000	\N	0	\N	\N
260	164	8	25	Whale Watching Cruise	Child (3-11)	2	510000	1020000	14:00:00	2	0	0	\N	0	\N	\N
261	165	10	30	Helicopter Coast Flight	Adult	3	2490000	7470000	15:00:00	\N	0	747000	\N	0	\N	\N
262	165	5	16	Snorkel Reef Adventure	Senior (65+)	5	855000	4275000	08:30:00	3	0	427500	\N	0	\N	\N
263	165	1	3	Circle Island Tour	Senior (65+)	6	801000	4806000	08:00:00	1	0	480600	\N	0	\N	\N
264	166	6	18	Waterfall Rainforest Walk	Child (3-11)	2	414000	828000	08:00:00	\N	828000	103500	\N	0	\N	\N
265	167	6	19	Waterfall Rainforest Walk	Hotel desk rate	2	586500	1173000	13:00:00	1	0	175950	\N	0	\N	\N
266	167	2	6	Harbor Sunset Cruise	Child (3-11)	3	390000	1170000	17:00:00	\N	0	175500	Child seat needed	0	\N	\N
267	168	4	12	City Lights Evening Tour	Child (3-11)	2	294000	588000	19:00:00	\N	588000	88200	\N	0	\N	\N
268	169	7	20	Historic Downtown Walk	Adult	2	350000	700000	09:00:00	5	0	100000	\N	0	\N	\N
269	170	7	21	Historic Downtown Walk	Child (3-11)	4	210000	840000	14:00:00	\N	840000	200000	\N	0	\N	\N
270	170	6	19	Waterfall Rainforest Walk	Hotel desk rate	2	586500	1173000	08:00:00	7	1173000	100000	\N	0	\N	\N
271	170	7	21	Historic Downtown Walk	Child (3-11)	2	210000	420000	14:00:00	9	420000	100000	\N	0	\N	\N
272	170	7	20	Historic Downtown Walk	Adult	5	350000	1750000	14:00:00	\N	1750000	250000	Child seat needed	0	\N	\N
273	171	10	30	Helicopter Coast Flight	Adult	2	2490000	4980000	15:00:00	6	0	747000	\N	0	\N	\N
274	172	6	19	Waterfall Rainforest Walk	Hotel desk rate	2	586500	1173000	13:00:00	5	0	50000	\N	0	\N	\N
275	172	6	18	Waterfall Rainforest Walk	Child (3-11)	2	414000	828000	13:00:00	\N	0	50000	\N	0	\N	\N
276	172	11	35	Dinner Show and Luau	Senior (65+)	4	1035000	4140000	17:30:00	8	0	100000	\N	0	\N	\N
277	173	2	6	Harbor Sunset Cruise	Child (3-11)	4	390000	1560000	17:00:00	2	0	0	\N	0	\N	\N
278	173	10	30	Helicopter Coast Flight	Adult	3	2490000	7470000	15:00:00	\N	0	0	\N	0	\N	\N
279	174	7	21	Historic Downtown Walk	Child (3-11)	2	210000	420000	14:00:00	9	0	63000	\N	0	\N	\N
280	174	11	34	Dinner Show and Luau	Child (3-11)	2	690000	1380000	17:30:00	2	0	207000	\N	0	\N	\N
281	174	7	22	Historic Downtown Walk	Senior (65+)	4	315000	1260000	09:00:00	4	0	189000	\N	0	\N	\N
282	175	11	33	Dinner Show and Luau	Adult	2	1150000	2300000	17:30:00	2	0	460000	\N	0	\N	\N
283	176	1	3	Circle Island Tour	Senior (65+)	5	801000	4005000	\N	2	0	0	\N	0	\N	\N
284	177	2	5	Harbor Sunset Cruise	Adult	4	650000	2600000	17:00:00	8	0	200000	\N	0	\N	\N
285	178	1	1	Circle Island Tour	Adult	1	890000	890000	07:30:00	10	890000	133500	\N	0	\N	\N
286	178	10	31	Helicopter Coast Flight	Child (3-11)	5	1494000	7470000	15:00:00	3	7470000	1120500	Child seat needed	0	\N	\N
287	178	5	15	Snorkel Reef Adventure	Child (3-11)	2	570000	1140000	08:30:00	7	1140000	171000	\N	0	\N	\N
288	179	11	33	Dinner Show and Luau	Adult	2	1150000	2300000	\N	2	0	345000	\N	0	\N	\N
289	180	12	37	Botanical Garden Tour	Child (3-11)	3	270000	810000	10:00:00	6	0	150000	\N	0	\N	\N
290	181	5	14	Snorkel Reef Adventure	Adult	2	950000	1900000	12:30:00	7	1900000	0	\N	0	\N	\N
291	181	10	31	Helicopter Coast Flight	Child (3-11)	1	1494000	1494000	11:00:00	5	1494000	0	\N	0	\N	\N
292	181	10	30	Helicopter Coast Flight	Adult	1	2490000	2490000	09:00:00	\N	2490000	0	\N	0	\N	\N
293	182	3	8	Volcano Crater Hike	Child (3-11)	2	450000	900000	09:00:00	6	0	100000	\N	0	\N	\N
294	182	1	3	Circle Island Tour	Senior (65+)	1	801000	801000	08:00:00	10	0	50000	\N	0	\N	\N
295	182	11	35	Dinner Show and Luau	Senior (65+)	2	1035000	2070000	17:30:00	\N	0	100000	\N	0	\N	\N
296	183	4	11	City Lights Evening Tour	Adult	6	490000	2940000	19:00:00	\N	2940000	441000	\N	0	\N	\N
297	183	3	7	Volcano Crater Hike	Adult	6	750000	4500000	09:00:00	\N	4500000	675000	\N	0	\N	\N
298	183	12	38	Botanical Garden Tour	Hotel desk rate	6	382500	2295000	10:00:00	3	2295000	344250	Child seat needed	0	\N	\N
299	184	6	18	Waterfall Rainforest Walk	Child (3-11)	1	414000	414000	13:00:00	\N	0	41400	\N	0	\N	\N
300	184	7	21	Historic Downtown Walk	Child (3-11)	6	210000	1260000	14:00:00	\N	0	126000	Window seats please	0	\N	\N
301	185	2	5	Harbor Sunset Cruise	Adult	1	650000	650000	17:00:00	1	650000	50000	\N	0	\N	\N
302	186	10	31	Helicopter Coast Flight	Child (3-11)	2	1494000	2988000	09:00:00	7	0	0	\N	0	\N	\N
303	186	8	25	Whale Watching Cruise	Child (3-11)	2	510000	1020000	14:00:00	4	0	0	\N	0	\N	\N
304	187	7	22	Historic Downtown Walk	Senior (65+)	2	315000	630000	14:00:00	8	0	0	\N	0	\N	\N
305	187	6	17	Waterfall Rainforest Walk	Adult	1	690000	690000	08:00:00	\N	0	0	\N	0	\N	\N
306	187	2	6	Harbor Sunset Cruise	Child (3-11)	4	390000	1560000	17:00:00	\N	0	0	\N	0	\N	\N
307	188	11	33	Dinner Show and Luau	Adult	4	1150000	4600000	17:30:00	\N	0	690000	\N	0	\N	\N
308	189	7	20	Historic Downtown Walk	Adult	2	350000	700000	09:00:00	7	0	50000	\N	0	\N	\N
309	190	7	20	Historic Downtown Walk	Adult	6	350000	2100000	14:00:00	9	2100000	420000	\N	0	\N	\N
310	191	1	2	Circle Island Tour	Child (3-11)	2	534000	1068000	08:00:00	7	1068000	0	\N	0	\N	\N
311	192	9	26	Plantation and Farm Tour	Adult	2	590000	1180000	09:30:00	9	0	0	\N	0	\N	\N
312	193	6	17	Waterfall Rainforest Walk	Adult	3	690000	2070000	08:00:00	3	0	207000	\N	0	\N	\N
313	193	5	14	Snorkel Reef Adventure	Adult	6	950000	5700000	\N	7	0	570000	\N	0	\N	\N
314	193	12	36	Botanical Garden Tour	Adult	1	450000	450000	10:00:00	6	0	45000	\N	0	\N	\N
315	194	5	16	Snorkel Reef Adventure	Senior (65+)	3	855000	2565000	12:30:00	8	0	384750	\N	0	\N	\N
316	195	11	35	Dinner Show and Luau	Senior (65+)	1	1035000	1035000	17:30:00	3	0	25000	\N	0	\N	\N
317	195	1	2	Circle Island Tour	Child (3-11)	1	534000	534000	08:00:00	2	0	25000	\N	0	\N	\N
318	196	2	5	Harbor Sunset Cruise	Adult	2	650000	1300000	17:00:00	9	0	130000	\N	0	\N	\N
319	196	3	7	Volcano Crater Hike	Adult	4	750000	3000000	09:00:00	3	0	300000	\N	0	\N	\N
320	197	12	38	Botanical Garden Tour	Hotel desk rate	3	382500	1147500	10:00:00	\N	0	172125	\N	0	\N	\N
321	197	12	36	Botanical Garden Tour	Adult	2	450000	900000	10:00:00	8	0	135000	\N	0	\N	\N
322	198	2	5	Harbor Sunset Cruise	Adult	2	650000	1300000	17:00:00	\N	0	260000	\N	0	\N	\N
323	199	7	20	Historic Downtown Walk	Adult	4	350000	1400000	09:00:00	10	0	210000	\N	0	\N	\N
324	199	6	18	Waterfall Rainforest Walk	Child (3-11)	1	414000	414000	13:00:00	5	0	62100	\N	0	\N	\N
325	199	8	25	Whale Watching Cruise	Child (3-11)	2	510000	1020000	11:00:00	\N	0	153000	\N	0	\N	\N
326	200	1	3	Circle Island Tour	Senior (65+)	4	801000	3204000	07:30:00	7	0	200000	\N	0	\N	\N
327	200	3	8	Volcano Crater Hike	Child (3-11)	2	450000	900000	09:00:00	10	0	100000	\N	0	\N	\N
328	201	3	9	Volcano Crater Hike	Senior (65+)	2	675000	1350000	09:00:00	3	0	135000	\N	0	\N	\N
329	202	5	16	Snorkel Reef Adventure	Senior (65+)	1	855000	855000	08:30:00	\N	0	128250	\N	0	\N	\N
330	203	8	24	Whale Watching Cruise	Adult	6	850000	5100000	08:00:00	5	5100000	0	\N	0	\N	\N
331	204	7	22	Historic Downtown Walk	Senior (65+)	3	315000	945000	14:00:00	6	0	0	\N	0	\N	\N
332	204	4	11	City Lights Evening Tour	Adult	4	490000	1960000	19:00:00	4	0	0	\N	0	\N	\N
333	204	3	8	Volcano Crater Hike	Child (3-11)	1	450000	450000	09:00:00	5	0	0	\N	0	\N	\N
334	205	12	36	Botanical Garden Tour	Adult	1	450000	450000	10:00:00	\N	0	45000	\N	0	\N	\N
335	205	8	24	Whale Watching Cruise	Adult	6	850000	5100000	11:00:00	\N	0	510000	\N	0	\N	\N
336	206	12	37	Botanical Garden Tour	Child (3-11)	4	270000	1080000	10:00:00	8	0	108000	\N	0	\N	\N
337	207	4	12	City Lights Evening Tour	Child (3-11)	2	294000	588000	19:00:00	\N	0	88200	\N	0	\N	\N
338	208	3	7	Volcano Crater Hike	Adult	1	750000	750000	09:00:00	\N	0	112500	\N	0	\N	\N
339	209	3	9	Volcano Crater Hike	Senior (65+)	2	675000	1350000	06:30:00	7	0	270000	\N	0	\N	\N
340	209	10	30	Helicopter Coast Flight	Adult	4	2490000	9960000	09:00:00	7	0	1992000	\N	0	\N	\N
341	210	1	3	Circle Island Tour	Senior (65+)	2	801000	1602000	08:00:00	3	1602000	0	\N	0	\N	\N
342	210	11	33	Dinner Show and Luau	Adult	2	1150000	2300000	17:30:00	3	2300000	0	\N	0	\N	\N
343	210	11	35	Dinner Show and Luau	Senior (65+)	4	1035000	4140000	17:30:00	6	4140000	0	\N	0	\N	\N
344	211	1	1	Circle Island Tour	Adult	3	890000	2670000	07:30:00	7	0	400500	\N	0	\N	\N
345	211	5	15	Snorkel Reef Adventure	Child (3-11)	5	570000	2850000	08:30:00	6	0	427500	\N	0	\N	\N
346	212	9	28	Plantation and Farm Tour	Senior (65+)	2	531000	1062000	09:30:00	\N	1062000	132750	\N	0	\N	\N
347	212	2	6	Harbor Sunset Cruise	Child (3-11)	4	390000	1560000	17:00:00	\N	1560000	195000	\N	0	\N	\N
348	212	2	6	Harbor Sunset Cruise	Child (3-11)	1	390000	390000	17:00:00	2	390000	48750	\N	0	\N	\N
349	212	12	38	Botanical Garden Tour	Hotel desk rate	5	382500	1912500	10:00:00	9	1912500	239063	Birthday on the day	0	\N	\N
350	213	11	34	Dinner Show and Luau	Child (3-11)	2	690000	1380000	\N	4	0	207000	\N	0	\N	\N
351	214	6	19	Waterfall Rainforest Walk	Hotel desk rate	2	586500	1173000	13:00:00	\N	0	117300	\N	0	\N	\N
352	215	6	19	Waterfall Rainforest Walk	Hotel desk rate	2	586500	1173000	13:00:00	8	0	50000	\N	0	\N	\N
353	216	1	1	Circle Island Tour	Adult	3	890000	2670000	07:30:00	\N	0	400500	\N	0	\N	\N
354	217	4	11	City Lights Evening Tour	Adult	2	490000	980000	19:00:00	\N	0	98000	\N	0	\N	\N
355	218	12	36	Botanical Garden Tour	Adult	2	450000	900000	10:00:00	\N	0	135000	\N	0	\N	\N
356	218	3	9	Volcano Crater Hike	Senior (65+)	2	675000	1350000	09:00:00	\N	0	202500	\N	0	\N	\N
357	218	12	38	Botanical Garden Tour	Hotel desk rate	2	382500	765000	10:00:00	2	0	114750	Birthday on the day	0	\N	\N
358	218	6	18	Waterfall Rainforest Walk	Child (3-11)	4	414000	1656000	08:00:00	1	0	248400	\N	0	\N	\N
359	219	12	36	Botanical Garden Tour	Adult	1	450000	450000	10:00:00	\N	0	0	\N	0	\N	\N
360	220	6	19	Waterfall Rainforest Walk	Hotel desk rate	1	586500	586500	13:00:00	6	0	73313	\N	0	\N	\N
361	221	6	19	Waterfall Rainforest Walk	Hotel desk rate	2	586500	1173000	13:00:00	\N	0	175950	\N	0	\N	\N
362	222	9	28	Plantation and Farm Tour	Senior (65+)	5	531000	2655000	09:30:00	\N	2655000	265500	\N	0	\N	\N
363	223	4	12	City Lights Evening Tour	Child (3-11)	5	294000	1470000	19:00:00	\N	0	220500	\N	0	\N	\N
364	224	7	20	Historic Downtown Walk	Adult	3	350000	1050000	09:00:00	\N	0	0	\N	0	\N	\N
365	225	6	17	Waterfall Rainforest Walk	Adult	3	690000	2070000	\N	\N	0	0	\N	0	\N	\N
366	226	7	21	Historic Downtown Walk	Child (3-11)	2	210000	420000	14:00:00	3	420000	0	\N	0	\N	\N
367	227	2	5	Harbor Sunset Cruise	Adult	3	650000	1950000	17:00:00	8	0	292500	\N	0	\N	\N
368	227	9	29	Plantation and Farm Tour	Hotel desk rate	1	501500	501500	09:30:00	8	0	75225	Bring reef-safe sunscreen	0	\N	\N
369	228	6	19	Waterfall Rainforest Walk	Hotel desk rate	4	586500	2346000	\N	7	2346000	469200	Child seat needed	0	\N	\N
370	228	2	5	Harbor Sunset Cruise	Adult	2	650000	1300000	17:00:00	9	1300000	260000	\N	0	\N	\N
371	229	12	37	Botanical Garden Tour	Child (3-11)	1	270000	270000	10:00:00	\N	0	40500	Vegetarian lunch	0	\N	\N
372	229	1	1	Circle Island Tour	Adult	2	890000	1780000	08:00:00	\N	0	267000	\N	0	\N	\N
373	230	12	38	Botanical Garden Tour	Hotel desk rate	4	382500	1530000	10:00:00	8	1530000	229500	\N	0	\N	\N
374	230	9	27	Plantation and Farm Tour	Child (3-11)	1	354000	354000	09:30:00	7	354000	53100	\N	0	\N	\N
375	231	9	26	Plantation and Farm Tour	Adult	4	590000	2360000	09:30:00	8	0	200000	\N	0	\N	\N
376	231	12	37	Botanical Garden Tour	Child (3-11)	2	270000	540000	10:00:00	\N	0	100000	\N	0	\N	\N
377	232	6	18	Waterfall Rainforest Walk	Child (3-11)	2	414000	828000	13:00:00	\N	0	165600	\N	0	\N	\N
378	232	8	25	Whale Watching Cruise	Child (3-11)	3	510000	1530000	14:00:00	7	0	306000	\N	0	\N	\N
379	233	7	20	Historic Downtown Walk	Adult	1	350000	350000	09:00:00	\N	0	70000	\N	0	\N	\N
380	233	8	25	Whale Watching Cruise	Child (3-11)	2	510000	1020000	08:00:00	\N	0	204000	\N	0	\N	\N
381	234	7	20	Historic Downtown Walk	Adult	3	350000	1050000	14:00:00	6	0	75000	\N	0	\N	\N
382	235	6	17	Waterfall Rainforest Walk	Adult	3	690000	2070000	13:00:00	4	0	0	\N	0	\N	\N
383	236	2	5	Harbor Sunset Cruise	Adult	2	650000	1300000	17:00:00	\N	0	0	\N	0	\N	\N
384	237	5	14	Snorkel Reef Adventure	Adult	4	950000	3800000	12:30:00	\N	0	100000	\N	0	\N	\N
385	237	4	11	City Lights Evening Tour	Adult	2	490000	980000	19:00:00	2	0	50000	\N	0	\N	\N
386	238	8	24	Whale Watching Cruise	Adult	1	850000	850000	14:00:00	10	0	0	\N	0	\N	\N
387	239	6	17	Waterfall Rainforest Walk	Adult	2	690000	1380000	08:00:00	7	0	50000	\N	0	\N	\N
388	240	7	20	Historic Downtown Walk	Adult	3	350000	1050000	14:00:00	6	1050000	0	\N	0	\N	\N
389	240	2	5	Harbor Sunset Cruise	Adult	2	650000	1300000	17:00:00	\N	1300000	0	\N	0	\N	\N
390	240	10	31	Helicopter Coast Flight	Child (3-11)	2	1494000	2988000	11:00:00	\N	2988000	0	\N	0	\N	\N
391	241	8	25	Whale Watching Cruise	Child (3-11)	4	510000	2040000	08:00:00	\N	0	200000	\N	0	\N	\N
392	242	5	14	Snorkel Reef Adventure	Adult	4	950000	3800000	08:30:00	3	0	100000	\N	0	\N	\N
393	242	9	29	Plantation and Farm Tour	Hotel desk rate	2	501500	1003000	09:30:00	6	0	50000	\N	0	\N	\N
394	243	9	29	Plantation and Farm Tour	Hotel desk rate	3	501500	1504500	09:30:00	\N	0	225675	\N	0	\N	\N
395	244	2	5	Harbor Sunset Cruise	Adult	4	650000	2600000	17:00:00	7	2600000	0	\N	0	\N	\N
396	244	12	38	Botanical Garden Tour	Hotel desk rate	2	382500	765000	10:00:00	\N	765000	0	\N	0	\N	\N
397	245	11	34	Dinner Show and Luau	Child (3-11)	2	690000	1380000	17:30:00	\N	0	207000	\N	0	\N	\N
398	245	2	5	Harbor Sunset Cruise	Adult	2	650000	1300000	\N	10	0	195000	\N	0	\N	\N
399	246	7	21	Historic Downtown Walk	Child (3-11)	2	210000	420000	09:00:00	\N	420000	42000	\N	0	\N	\N
400	246	4	12	City Lights Evening Tour	Child (3-11)	2	294000	588000	19:00:00	9	588000	58800	\N	0	\N	\N
401	247	1	2	Circle Island Tour	Child (3-11)	2	534000	1068000	07:30:00	1	0	0	\N	0	\N	\N
402	248	12	38	Botanical Garden Tour	Hotel desk rate	2	382500	765000	10:00:00	\N	0	0	\N	0	\N	\N
403	249	6	18	Waterfall Rainforest Walk	Child (3-11)	4	414000	1656000	08:00:00	5	0	248400	\N	0	\N	\N
404	250	1	3	Circle Island Tour	Senior (65+)	4	801000	3204000	08:00:00	\N	0	200000	\N	0	\N	\N
405	251	5	16	Snorkel Reef Adventure	Senior (65+)	1	855000	855000	08:30:00	\N	855000	85500	\N	0	\N	\N
406	252	5	16	Snorkel Reef Adventure	Senior (65+)	1	855000	855000	08:30:00	5	0	128250	\N	0	\N	\N
407	253	7	22	Historic Downtown Walk	Senior (65+)	3	315000	945000	14:00:00	\N	945000	141750	\N	0	\N	\N
408	254	1	1	Circle Island Tour	Adult	2	890000	1780000	07:30:00	10	0	356000	\N	0	\N	\N
409	255	5	14	Snorkel Reef Adventure	Adult	2	950000	1900000	08:30:00	\N	0	50000	\N	0	\N	\N
410	255	9	26	Plantation and Farm Tour	Adult	2	590000	1180000	09:30:00	4	0	50000	\N	0	\N	\N
411	256	1	1	Circle Island Tour	Adult	4	890000	3560000	08:00:00	\N	0	356000	\N	0	\N	\N
412	257	12	36	Botanical Garden Tour	Adult	2	450000	900000	10:00:00	6	0	112500	\N	0	\N	\N
413	257	4	12	City Lights Evening Tour	Child (3-11)	2	294000	588000	19:00:00	\N	0	73500	\N	0	\N	\N
414	257	7	21	Historic Downtown Walk	Child (3-11)	4	210000	840000	09:00:00	\N	0	105000	\N	0	\N	\N
415	258	7	21	Historic Downtown Walk	Child (3-11)	7	210000	1470000	14:00:00	6	1470000	175000	\N	0	\N	\N
416	259	9	27	Plantation and Farm Tour	Child (3-11)	3	354000	1062000	09:30:00	\N	0	150000	\N	0	\N	\N
417	260	9	29	Plantation and Farm Tour	Hotel desk rate	2	501500	1003000	09:30:00	\N	0	150450	\N	0	\N	\N
418	261	2	6	Harbor Sunset Cruise	Child (3-11)	2	390000	780000	17:00:00	\N	780000	156000	\N	0	\N	\N
419	262	6	18	Waterfall Rainforest Walk	Child (3-11)	1	414000	414000	08:00:00	\N	414000	0	\N	0	\N	\N
420	262	3	10	Volcano Crater Hike	Hotel desk rate	2	637500	1275000	09:00:00	\N	1275000	0	\N	0	\N	\N
421	262	11	34	Dinner Show and Luau	Child (3-11)	4	690000	2760000	17:30:00	6	2760000	0	\N	0	\N	\N
422	263	3	7	Volcano Crater Hike	Adult	2	750000	1500000	06:30:00	6	0	187500	\N	0	\N	\N
423	264	10	31	Helicopter Coast Flight	Child (3-11)	1	1494000	1494000	15:00:00	4	1494000	50000	Child seat needed	0	\N	\N
424	265	3	7	Volcano Crater Hike	Adult	6	750000	4500000	06:30:00	4	4500000	900000	\N	0	\N	\N
425	266	12	38	Botanical Garden Tour	Hotel desk rate	2	382500	765000	10:00:00	\N	0	76500	\N	0	\N	\N
426	267	10	31	Helicopter Coast Flight	Child (3-11)	2	1494000	2988000	09:00:00	9	0	448200	Window seats please	0	\N	\N
427	267	5	16	Snorkel Reef Adventure	Senior (65+)	5	855000	4275000	12:30:00	8	0	641250	\N	0	\N	\N
428	268	9	27	Plantation and Farm Tour	Child (3-11)	2	354000	708000	09:30:00	7	0	106200	Bring reef-safe sunscreen	0	\N	\N
429	268	10	31	Helicopter Coast Flight	Child (3-11)	2	1494000	2988000	13:00:00	7	0	448200	\N	0	\N	\N
430	269	3	7	Volcano Crater Hike	Adult	1	750000	750000	06:30:00	7	750000	0	\N	0	\N	\N
431	270	11	35	Dinner Show and Luau	Senior (65+)	2	1035000	2070000	17:30:00	5	0	414000	\N	0	\N	\N
432	271	9	27	Plantation and Farm Tour	Child (3-11)	3	354000	1062000	09:30:00	\N	0	0	\N	0	\N	\N
433	271	10	30	Helicopter Coast Flight	Adult	4	2490000	9960000	09:00:00	7	0	0	\N	0	\N	\N
434	272	5	15	Snorkel Reef Adventure	Child (3-11)	1	570000	570000	08:30:00	\N	0	50000	\N	0	\N	\N
435	273	7	21	Historic Downtown Walk	Child (3-11)	1	210000	210000	14:00:00	8	0	21000	\N	0	\N	\N
436	274	9	26	Plantation and Farm Tour	Adult	2	590000	1180000	09:30:00	6	0	177000	\N	0	\N	\N
437	275	7	20	Historic Downtown Walk	Adult	5	350000	1750000	09:00:00	\N	0	125000	\N	0	\N	\N
438	276	9	28	Plantation and Farm Tour	Senior (65+)	2	531000	1062000	09:30:00	6	1062000	106200	\N	0	\N	\N
439	276	10	30	Helicopter Coast Flight	Adult	1	2490000	2490000	15:00:00	3	2490000	249000	\N	0	\N	\N
440	277	10	31	Helicopter Coast Flight	Child (3-11)	1	1494000	1494000	15:00:00	10	0	50000	\N	0	\N	\N
441	278	6	17	Waterfall Rainforest Walk	Adult	4	690000	2760000	13:00:00	6	0	414000	\N	0	\N	\N
442	279	4	11	City Lights Evening Tour	Adult	3	490000	1470000	19:00:00	4	1470000	220500	\N	0	\N	\N
443	279	7	21	Historic Downtown Walk	Child (3-11)	2	210000	420000	\N	6	420000	63000	\N	0	\N	\N
444	280	8	25	Whale Watching Cruise	Child (3-11)	1	510000	510000	14:00:00	\N	510000	76500	\N	0	\N	\N
445	281	6	19	Waterfall Rainforest Walk	Hotel desk rate	2	586500	1173000	13:00:00	7	0	175950	\N	0	\N	\N
446	281	12	37	Botanical Garden Tour	Child (3-11)	1	270000	270000	10:00:00	\N	0	40500	\N	0	\N	\N
447	281	9	29	Plantation and Farm Tour	Hotel desk rate	2	501500	1003000	09:30:00	\N	0	150450	\N	0	\N	\N
448	282	6	19	Waterfall Rainforest Walk	Hotel desk rate	3	586500	1759500	08:00:00	6	0	175950	\N	0	\N	\N
449	282	7	22	Historic Downtown Walk	Senior (65+)	3	315000	945000	\N	5	0	94500	\N	0	\N	\N
450	283	7	22	Historic Downtown Walk	Senior (65+)	4	315000	1260000	09:00:00	\N	1260000	252000	\N	0	\N	\N
451	284	6	19	Waterfall Rainforest Walk	Hotel desk rate	2	586500	1173000	13:00:00	\N	0	234600	\N	0	\N	\N
452	285	6	19	Waterfall Rainforest Walk	Hotel desk rate	2	586500	1173000	13:00:00	\N	0	175950	\N	0	\N	\N
453	286	6	18	Waterfall Rainforest Walk	Child (3-11)	2	414000	828000	13:00:00	\N	0	165600	\N	0	\N	\N
454	287	12	36	Botanical Garden Tour	Adult	6	450000	2700000	10:00:00	\N	2700000	270000	\N	0	\N	\N
455	287	12	37	Botanical Garden Tour	Child (3-11)	7	270000	1890000	10:00:00	3	1890000	189000	\N	0	\N	\N
456	288	10	31	Helicopter Coast Flight	Child (3-11)	1	1494000	1494000	11:00:00	3	0	224100	\N	0	\N	\N
457	289	6	18	Waterfall Rainforest Walk	Child (3-11)	4	414000	1656000	13:00:00	7	0	200000	\N	0	\N	\N
458	289	3	8	Volcano Crater Hike	Child (3-11)	4	450000	1800000	09:00:00	\N	0	200000	\N	0	\N	\N
459	290	11	35	Dinner Show and Luau	Senior (65+)	7	1035000	7245000	17:30:00	\N	0	724500	\N	0	\N	\N
460	290	9	29	Plantation and Farm Tour	Hotel desk rate	2	501500	1003000	09:30:00	\N	0	100300	\N	0	\N	\N
461	291	8	25	Whale Watching Cruise	Child (3-11)	4	510000	2040000	11:00:00	\N	0	0	\N	0	\N	\N
462	292	8	24	Whale Watching Cruise	Adult	4	850000	3400000	\N	\N	0	340000	\N	0	\N	\N
463	293	11	35	Dinner Show and Luau	Senior (65+)	1	1035000	1035000	17:30:00	6	0	207000	\N	0	\N	\N
464	294	4	11	City Lights Evening Tour	Adult	1	490000	490000	19:00:00	8	490000	25000	\N	0	\N	\N
465	294	11	34	Dinner Show and Luau	Child (3-11)	3	690000	2070000	17:30:00	\N	2070000	75000	\N	0	\N	\N
466	295	11	35	Dinner Show and Luau	Senior (65+)	3	1035000	3105000	17:30:00	\N	0	0	\N	0	\N	\N
467	296	3	10	Volcano Crater Hike	Hotel desk rate	3	637500	1912500	09:00:00	7	0	239063	\N	0	\N	\N
468	297	11	35	Dinner Show and Luau	Senior (65+)	2	1035000	2070000	17:30:00	\N	0	207000	\N	0	\N	\N
469	297	6	19	Waterfall Rainforest Walk	Hotel desk rate	6	586500	3519000	08:00:00	1	0	351900	\N	0	\N	\N
470	297	7	22	Historic Downtown Walk	Senior (65+)	2	315000	630000	\N	\N	0	63000	\N	0	\N	\N
471	298	1	3	Circle Island Tour	Senior (65+)	2	801000	1602000	07:30:00	\N	0	0	\N	0	\N	\N
472	298	10	31	Helicopter Coast Flight	Child (3-11)	2	1494000	2988000	15:00:00	3	0	0	\N	0	\N	\N
473	299	10	31	Helicopter Coast Flight	Child (3-11)	2	1494000	2988000	11:00:00	\N	0	373500	\N	0	\N	\N
474	300	2	5	Harbor Sunset Cruise	Adult	2	650000	1300000	\N	\N	0	130000	\N	0	\N	\N
\.


--
-- Data for Name: rowcounts; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.rowcounts (tablename, n) FROM stdin;
Company	1
Category	6
Agency	12
AgencyEmployee	41
Hotel	20
Pickup	8
Payment	5
Source	6
Groups	10
Tour	12
Special	38
Employee	6
Res2	474
Res	300
\.


--
-- Data for Name: source; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.source (sid, sname, sdescrip) FROM stdin;
1	Walk-in	Came to the office
2	Phone	Called the office
3	Agency desk	Booked through an agency
4	Website	Booked on our web site
5	Hotel concierge	Sent by a concierge
6	Repeat guest	Toured with us before
\.


--
-- Data for Name: special; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.special (sid, stour, sname, sdescrip, sprice, snetprice, sextinct) FROM stdin;
1	1	Adult	Ages 12 and up	890000	623000	0
2	1	Child (3-11)	Children from 3 to 11 years	534000	373800	0
3	1	Senior (65+)	Guests 65 years and older	801000	560700	0
4	1	Winter promo	Last winter's promotion, no longer sold	667500	467250	1
5	2	Adult	Ages 12 and up	650000	455000	0
6	2	Child (3-11)	Children from 3 to 11 years	390000	273000	0
7	3	Adult	Ages 12 and up	750000	525000	0
8	3	Child (3-11)	Children from 3 to 11 years	450000	315000	0
9	3	Senior (65+)	Guests 65 years and older	675000	472500	0
10	3	Hotel desk rate	Rate for hotel activity desks	637500	446250	0
11	4	Adult	Ages 12 and up	490000	343000	0
12	4	Child (3-11)	Children from 3 to 11 years	294000	205800	0
13	4	Winter promo	Last winter's promotion, no longer sold	367500	257250	1
14	5	Adult	Ages 12 and up	950000	665000	0
15	5	Child (3-11)	Children from 3 to 11 years	570000	399000	0
16	5	Senior (65+)	Guests 65 years and older	855000	598500	0
17	6	Adult	Ages 12 and up	690000	483000	0
18	6	Child (3-11)	Children from 3 to 11 years	414000	289800	0
19	6	Hotel desk rate	Rate for hotel activity desks	586500	410550	0
20	7	Adult	Ages 12 and up	350000	245000	0
21	7	Child (3-11)	Children from 3 to 11 years	210000	147000	0
22	7	Senior (65+)	Guests 65 years and older	315000	220500	0
23	7	Winter promo	Last winter's promotion, no longer sold	262500	183750	1
24	8	Adult	Ages 12 and up	850000	595000	0
25	8	Child (3-11)	Children from 3 to 11 years	510000	357000	0
26	9	Adult	Ages 12 and up	590000	413000	0
27	9	Child (3-11)	Children from 3 to 11 years	354000	247800	0
28	9	Senior (65+)	Guests 65 years and older	531000	371700	0
29	9	Hotel desk rate	Rate for hotel activity desks	501500	351050	0
30	10	Adult	Ages 12 and up	2490000	1743000	0
31	10	Child (3-11)	Children from 3 to 11 years	1494000	1045800	0
32	10	Winter promo	Last winter's promotion, no longer sold	1867500	1307250	1
33	11	Adult	Ages 12 and up	1150000	805000	0
34	11	Child (3-11)	Children from 3 to 11 years	690000	483000	0
35	11	Senior (65+)	Guests 65 years and older	1035000	724500	0
36	12	Adult	Ages 12 and up	450000	315000	0
37	12	Child (3-11)	Children from 3 to 11 years	270000	189000	0
38	12	Hotel desk rate	Rate for hotel activity desks	382500	267750	0
\.


--
-- Data for Name: tour; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.tour (tid, tname, tshortname, tdescrip, tprice, tcost, tpersonlimit, ttourlenght, tnotes) FROM stdin;
1	Circle Island Tour	CIRCLE	Full day around the island with lunch	890000	350000	52	480	\N
2	Harbor Sunset Cruise	SUNSET	Two and a half hours on the water	650000	220000	120	150	\N
3	Volcano Crater Hike	CRATER	Guided hike to the crater rim	750000	250000	24	300	\N
4	City Lights Evening Tour	LIGHTS	Lookouts and the old town by night	490000	180000	48	180	Closed on public holidays
5	Snorkel Reef Adventure	REEF	Boat, gear and lunch included	950000	400000	40	270	\N
6	Waterfall Rainforest Walk	FALLS	Easy walk to two waterfalls	690000	240000	30	240	\N
7	Historic Downtown Walk	TOWN	Palace, churches and the harbor front	350000	90000	25	120	\N
8	Whale Watching Cruise	WHALE	In season, sightings guaranteed	850000	300000	100	150	Closed on public holidays
9	Plantation and Farm Tour	FARM	Coffee, fruit and a tasting	590000	200000	45	210	\N
10	Helicopter Coast Flight	HELI	Forty-five minutes over the coast	2490000	1500000	6	45	\N
11	Dinner Show and Luau	LUAU	Buffet dinner, show and open bar	1150000	550000	300	210	\N
12	Botanical Garden Tour	GARDEN	Guided tram through the gardens	450000	150000	60	120	Closed on public holidays
\.


--
-- Name: agency_aid_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.agency_aid_seq', 12, true);


--
-- Name: agencyemployee_aeid_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.agencyemployee_aeid_seq', 41, true);


--
-- Name: category_cid_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.category_cid_seq', 6, true);


--
-- Name: company_rowid_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.company_rowid_seq', 1, true);


--
-- Name: employee_eid_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.employee_eid_seq', 6, true);


--
-- Name: groups_gid_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.groups_gid_seq', 10, true);


--
-- Name: hotel_hid_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.hotel_hid_seq', 20, true);


--
-- Name: payment_pid_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.payment_pid_seq', 5, true);


--
-- Name: pickup_pid_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.pickup_pid_seq', 8, true);


--
-- Name: res2_r2id_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.res2_r2id_seq', 474, true);


--
-- Name: res_rid_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.res_rid_seq', 300, true);


--
-- Name: source_sid_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.source_sid_seq', 6, true);


--
-- Name: special_sid_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.special_sid_seq', 38, true);


--
-- Name: tour_tid_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.tour_tid_seq', 12, true);


--
-- Name: agency agency_pkey; Type: CONSTRAINT; Schema: archive; Owner: -
--

ALTER TABLE ONLY archive.agency
    ADD CONSTRAINT agency_pkey PRIMARY KEY (aid);


--
-- Name: agencyemployee agencyemployee_pkey; Type: CONSTRAINT; Schema: archive; Owner: -
--

ALTER TABLE ONLY archive.agencyemployee
    ADD CONSTRAINT agencyemployee_pkey PRIMARY KEY (aeid);


--
-- Name: category category_pkey; Type: CONSTRAINT; Schema: archive; Owner: -
--

ALTER TABLE ONLY archive.category
    ADD CONSTRAINT category_pkey PRIMARY KEY (cid);


--
-- Name: company company_pkey; Type: CONSTRAINT; Schema: archive; Owner: -
--

ALTER TABLE ONLY archive.company
    ADD CONSTRAINT company_pkey PRIMARY KEY (rowid);


--
-- Name: employee employee_pkey; Type: CONSTRAINT; Schema: archive; Owner: -
--

ALTER TABLE ONLY archive.employee
    ADD CONSTRAINT employee_pkey PRIMARY KEY (eid);


--
-- Name: groups groups_pkey; Type: CONSTRAINT; Schema: archive; Owner: -
--

ALTER TABLE ONLY archive.groups
    ADD CONSTRAINT groups_pkey PRIMARY KEY (gid);


--
-- Name: hotel hotel_pkey; Type: CONSTRAINT; Schema: archive; Owner: -
--

ALTER TABLE ONLY archive.hotel
    ADD CONSTRAINT hotel_pkey PRIMARY KEY (hid);


--
-- Name: payment payment_pkey; Type: CONSTRAINT; Schema: archive; Owner: -
--

ALTER TABLE ONLY archive.payment
    ADD CONSTRAINT payment_pkey PRIMARY KEY (pid);


--
-- Name: pickup pickup_pkey; Type: CONSTRAINT; Schema: archive; Owner: -
--

ALTER TABLE ONLY archive.pickup
    ADD CONSTRAINT pickup_pkey PRIMARY KEY (pid);


--
-- Name: res2 res2_pkey; Type: CONSTRAINT; Schema: archive; Owner: -
--

ALTER TABLE ONLY archive.res2
    ADD CONSTRAINT res2_pkey PRIMARY KEY (r2id);


--
-- Name: res res_pkey; Type: CONSTRAINT; Schema: archive; Owner: -
--

ALTER TABLE ONLY archive.res
    ADD CONSTRAINT res_pkey PRIMARY KEY (rid);


--
-- Name: source source_pkey; Type: CONSTRAINT; Schema: archive; Owner: -
--

ALTER TABLE ONLY archive.source
    ADD CONSTRAINT source_pkey PRIMARY KEY (sid);


--
-- Name: special special_pkey; Type: CONSTRAINT; Schema: archive; Owner: -
--

ALTER TABLE ONLY archive.special
    ADD CONSTRAINT special_pkey PRIMARY KEY (sid);


--
-- Name: tour tour_pkey; Type: CONSTRAINT; Schema: archive; Owner: -
--

ALTER TABLE ONLY archive.tour
    ADD CONSTRAINT tour_pkey PRIMARY KEY (tid);


--
-- Name: agency agency_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.agency
    ADD CONSTRAINT agency_pkey PRIMARY KEY (aid);


--
-- Name: agencyemployee agencyemployee_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.agencyemployee
    ADD CONSTRAINT agencyemployee_pkey PRIMARY KEY (aeid);


--
-- Name: category category_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.category
    ADD CONSTRAINT category_pkey PRIMARY KEY (cid);


--
-- Name: company company_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.company
    ADD CONSTRAINT company_pkey PRIMARY KEY (rowid);


--
-- Name: dalvoriainfo dalvoriainfo_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.dalvoriainfo
    ADD CONSTRAINT dalvoriainfo_pkey PRIMARY KEY (name);


--
-- Name: employee employee_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.employee
    ADD CONSTRAINT employee_pkey PRIMARY KEY (eid);


--
-- Name: groups groups_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.groups
    ADD CONSTRAINT groups_pkey PRIMARY KEY (gid);


--
-- Name: hotel hotel_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.hotel
    ADD CONSTRAINT hotel_pkey PRIMARY KEY (hid);


--
-- Name: payment payment_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.payment
    ADD CONSTRAINT payment_pkey PRIMARY KEY (pid);


--
-- Name: pickup pickup_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.pickup
    ADD CONSTRAINT pickup_pkey PRIMARY KEY (pid);


--
-- Name: res2 res2_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.res2
    ADD CONSTRAINT res2_pkey PRIMARY KEY (r2id);


--
-- Name: res res_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.res
    ADD CONSTRAINT res_pkey PRIMARY KEY (rid);


--
-- Name: rowcounts rowcounts_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.rowcounts
    ADD CONSTRAINT rowcounts_pkey PRIMARY KEY (tablename);


--
-- Name: source source_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.source
    ADD CONSTRAINT source_pkey PRIMARY KEY (sid);


--
-- Name: special special_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.special
    ADD CONSTRAINT special_pkey PRIMARY KEY (sid);


--
-- Name: tour tour_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.tour
    ADD CONSTRAINT tour_pkey PRIMARY KEY (tid);


--
-- Name: agency_category; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX agency_category ON archive.agency USING btree (acategory NULLS FIRST, aid);


--
-- Name: agencyemployee_agency; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX agencyemployee_agency ON archive.agencyemployee USING btree (aeagency NULLS FIRST, aeid);


--
-- Name: employee_login; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX employee_login ON archive.employee USING btree (public.dalvoria_fold(elogin) COLLATE "C" NULLS FIRST, eid);


--
-- Name: employee_name; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX employee_name ON archive.employee USING btree (public.dalvoria_fold(ename) COLLATE "C" NULLS FIRST, eid);


--
-- Name: hotel_name; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX hotel_name ON archive.hotel USING btree (public.dalvoria_fold(hname) COLLATE "C" NULLS FIRST, hid);


--
-- Name: res2_group; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res2_group ON archive.res2 USING btree (r2group NULLS FIRST, r2id);


--
-- Name: res2_link; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res2_link ON archive.res2 USING btree (r2link NULLS FIRST, r2id);


--
-- Name: res2_special; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res2_special ON archive.res2 USING btree (r2special NULLS FIRST, r2id);


--
-- Name: res2_tour; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res2_tour ON archive.res2 USING btree (r2tour NULLS FIRST, r2id);


--
-- Name: res_agency; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res_agency ON archive.res USING btree (ragency NULLS FIRST, rid);


--
-- Name: res_agencyemployee; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res_agencyemployee ON archive.res USING btree (ragencyemployee NULLS FIRST, rid);


--
-- Name: res_date; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res_date ON archive.res USING btree (rdate NULLS FIRST, rid);


--
-- Name: res_employee; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res_employee ON archive.res USING btree (remployee NULLS FIRST, rid);


--
-- Name: res_hotel; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res_hotel ON archive.res USING btree (rhotel NULLS FIRST, rid);


--
-- Name: res_name; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res_name ON archive.res USING btree (public.dalvoria_fold(rname) COLLATE "C" NULLS FIRST, rid);


--
-- Name: res_number; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res_number ON archive.res USING btree (public.dalvoria_fold(rnumber) COLLATE "C" NULLS FIRST, rid);


--
-- Name: res_payment; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res_payment ON archive.res USING btree (rpayment NULLS FIRST, rid);


--
-- Name: res_pickup; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res_pickup ON archive.res USING btree (rpickup NULLS FIRST, rid);


--
-- Name: res_source; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res_source ON archive.res USING btree (rsource NULLS FIRST, rid);


--
-- Name: res_tourdate; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX res_tourdate ON archive.res USING btree (rtourdate NULLS FIRST, rid);


--
-- Name: special_tour; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX special_tour ON archive.special USING btree (stour NULLS FIRST, sid);


--
-- Name: tour_name; Type: INDEX; Schema: archive; Owner: -
--

CREATE INDEX tour_name ON archive.tour USING btree (public.dalvoria_fold(tname) COLLATE "C" NULLS FIRST, tid);


--
-- Name: agency_category; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX agency_category ON public.agency USING btree (acategory NULLS FIRST, aid);


--
-- Name: agencyemployee_agency; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX agencyemployee_agency ON public.agencyemployee USING btree (aeagency NULLS FIRST, aeid);


--
-- Name: employee_login; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX employee_login ON public.employee USING btree (public.dalvoria_fold(elogin) COLLATE "C" NULLS FIRST, eid);


--
-- Name: employee_name; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX employee_name ON public.employee USING btree (public.dalvoria_fold(ename) COLLATE "C" NULLS FIRST, eid);


--
-- Name: hotel_name; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX hotel_name ON public.hotel USING btree (public.dalvoria_fold(hname) COLLATE "C" NULLS FIRST, hid);


--
-- Name: res2_group; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res2_group ON public.res2 USING btree (r2group NULLS FIRST, r2id);


--
-- Name: res2_link; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res2_link ON public.res2 USING btree (r2link NULLS FIRST, r2id);


--
-- Name: res2_special; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res2_special ON public.res2 USING btree (r2special NULLS FIRST, r2id);


--
-- Name: res2_tour; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res2_tour ON public.res2 USING btree (r2tour NULLS FIRST, r2id);


--
-- Name: res_agency; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res_agency ON public.res USING btree (ragency NULLS FIRST, rid);


--
-- Name: res_agencyemployee; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res_agencyemployee ON public.res USING btree (ragencyemployee NULLS FIRST, rid);


--
-- Name: res_date; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res_date ON public.res USING btree (rdate NULLS FIRST, rid);


--
-- Name: res_employee; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res_employee ON public.res USING btree (remployee NULLS FIRST, rid);


--
-- Name: res_hotel; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res_hotel ON public.res USING btree (rhotel NULLS FIRST, rid);


--
-- Name: res_name; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res_name ON public.res USING btree (public.dalvoria_fold(rname) COLLATE "C" NULLS FIRST, rid);


--
-- Name: res_number; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res_number ON public.res USING btree (public.dalvoria_fold(rnumber) COLLATE "C" NULLS FIRST, rid);


--
-- Name: res_payment; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res_payment ON public.res USING btree (rpayment NULLS FIRST, rid);


--
-- Name: res_pickup; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res_pickup ON public.res USING btree (rpickup NULLS FIRST, rid);


--
-- Name: res_source; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res_source ON public.res USING btree (rsource NULLS FIRST, rid);


--
-- Name: res_tourdate; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX res_tourdate ON public.res USING btree (rtourdate NULLS FIRST, rid);


--
-- Name: special_tour; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX special_tour ON public.special USING btree (stour NULLS FIRST, sid);


--
-- Name: tour_name; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX tour_name ON public.tour USING btree (public.dalvoria_fold(tname) COLLATE "C" NULLS FIRST, tid);


--
-- Name: agency agency_counted_delete; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER agency_counted_delete AFTER DELETE ON public.agency REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_deleted('Agency');


--
-- Name: agency agency_counted_insert; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER agency_counted_insert AFTER INSERT ON public.agency REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_inserted('Agency');


--
-- Name: agencyemployee agencyemployee_counted_delete; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER agencyemployee_counted_delete AFTER DELETE ON public.agencyemployee REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_deleted('AgencyEmployee');


--
-- Name: agencyemployee agencyemployee_counted_insert; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER agencyemployee_counted_insert AFTER INSERT ON public.agencyemployee REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_inserted('AgencyEmployee');


--
-- Name: category category_counted_delete; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER category_counted_delete AFTER DELETE ON public.category REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_deleted('Category');


--
-- Name: category category_counted_insert; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER category_counted_insert AFTER INSERT ON public.category REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_inserted('Category');


--
-- Name: company company_counted_delete; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER company_counted_delete AFTER DELETE ON public.company REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_deleted('Company');


--
-- Name: company company_counted_insert; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER company_counted_insert AFTER INSERT ON public.company REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_inserted('Company');


--
-- Name: employee employee_counted_delete; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER employee_counted_delete AFTER DELETE ON public.employee REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_deleted('Employee');


--
-- Name: employee employee_counted_insert; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER employee_counted_insert AFTER INSERT ON public.employee REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_inserted('Employee');


--
-- Name: groups groups_counted_delete; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER groups_counted_delete AFTER DELETE ON public.groups REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_deleted('Groups');


--
-- Name: groups groups_counted_insert; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER groups_counted_insert AFTER INSERT ON public.groups REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_inserted('Groups');


--
-- Name: hotel hotel_counted_delete; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER hotel_counted_delete AFTER DELETE ON public.hotel REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_deleted('Hotel');


--
-- Name: hotel hotel_counted_insert; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER hotel_counted_insert AFTER INSERT ON public.hotel REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_inserted('Hotel');


--
-- Name: payment payment_counted_delete; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER payment_counted_delete AFTER DELETE ON public.payment REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_deleted('Payment');


--
-- Name: payment payment_counted_insert; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER payment_counted_insert AFTER INSERT ON public.payment REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_inserted('Payment');


--
-- Name: pickup pickup_counted_delete; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER pickup_counted_delete AFTER DELETE ON public.pickup REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_deleted('Pickup');


--
-- Name: pickup pickup_counted_insert; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER pickup_counted_insert AFTER INSERT ON public.pickup REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_inserted('Pickup');


--
-- Name: res2 res2_counted_delete; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER res2_counted_delete AFTER DELETE ON public.res2 REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_deleted('Res2');


--
-- Name: res2 res2_counted_insert; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER res2_counted_insert AFTER INSERT ON public.res2 REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_inserted('Res2');


--
-- Name: res res_counted_delete; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER res_counted_delete AFTER DELETE ON public.res REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_deleted('Res');


--
-- Name: res res_counted_insert; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER res_counted_insert AFTER INSERT ON public.res REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_inserted('Res');


--
-- Name: source source_counted_delete; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER source_counted_delete AFTER DELETE ON public.source REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_deleted('Source');


--
-- Name: source source_counted_insert; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER source_counted_insert AFTER INSERT ON public.source REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_inserted('Source');


--
-- Name: special special_counted_delete; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER special_counted_delete AFTER DELETE ON public.special REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_deleted('Special');


--
-- Name: special special_counted_insert; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER special_counted_insert AFTER INSERT ON public.special REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_inserted('Special');


--
-- Name: tour tour_counted_delete; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER tour_counted_delete AFTER DELETE ON public.tour REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_deleted('Tour');


--
-- Name: tour tour_counted_insert; Type: TRIGGER; Schema: public; Owner: -
--

CREATE TRIGGER tour_counted_insert AFTER INSERT ON public.tour REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.dalvoria_count_inserted('Tour');


--
-- PostgreSQL database dump complete
--

\unrestrict KjIlCYUw1fWD0ob1oLchZme8Sr3kUF0Hb0bINChieUEEeg3eInw7O97OZIoKMr3

