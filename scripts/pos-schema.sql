/* The POS tables that the kitchen board reads and writes, as the POS keeps them.
   Text columns carry no character set (NONE): the POS stores Korean text as code page 949
   bytes, so every length below counts bytes.
   Key and code columns are a mix of CHAR and VARCHAR on purpose: the POS has both, and CHAR
   values come back blank-padded. */

create table oc_register (
    sal_ymd    char(8)     not null,
    pos_no     char(2)     not null,
    oc_gb      char(1)     not null,
    reg_dt     varchar(19) default '' not null,
    constraint pk_oc_register primary key (sal_ymd, pos_no, oc_gb)
);

create table ti_master (
    tbl_no     char(4)     not null,
    tbl_nm     varchar(40) default '' not null,
    constraint pk_ti_master primary key (tbl_no)
);

create table os_order_h (
    sal_ymd     char(8)     not null,
    sal_seq     char(6)     not null,
    tbl_no      char(4)     default '0000' not null,
    pos_no      char(2)     default '01' not null,
    upd_dt      varchar(19) default '' not null,
    buff_sw     char(1)     default '0' not null,
    pay_sw      char(1)     default '0' not null,
    server_flag integer     default 0 not null,
    constraint pk_os_order_h primary key (sal_ymd, sal_seq)
);
create index ix_os_order_h_state on os_order_h (sal_ymd, buff_sw, pay_sw);

create table os_order (
    sal_ymd         char(8)       not null,
    sal_seq         char(6)       not null,
    tbl_sal_seq     char(3)       not null,
    seq_no          char(3)       not null,
    ord_gb          char(1)       default '' not null,
    svc_cd          char(2)       default '' not null,
    prod_l1_cd      char(2)       default '' not null,
    prod_l2_cd      char(2)       default '' not null,
    prod_l3_cd      char(2)       default '' not null,
    prod_cd         varchar(13)   not null,
    qty             integer       default 0 not null,
    unit_price      numeric(12,2) default 0 not null,
    amt             numeric(12,2) default 0 not null,
    vat             numeric(12,2) default 0 not null,
    menu_dc         numeric(12,2) default 0 not null,
    pos_no          char(2)       default '01' not null,
    ord_time        char(8)       default '' not null,
    join_pre_tbl_no varchar(4)    default '' not null,
    clr_cd          varchar(2)    default '' not null,
    set_menu_seq    integer       default 0 not null,
    kic_send_nm     varchar(100)  default '' not null,
    kic_cmd         varchar(40)   default '' not null,
    upd_dt          varchar(19)   default '' not null,
    upd_empno       varchar(4)    default '' not null,
    pay_sw          char(1)       default '0' not null,
    order_seq       integer       default 0 not null,
    cost_change     numeric(12,2) default 0 not null,
    point_dc        numeric(12,2) default 0 not null,
    cust_cd         varchar(10)   default '' not null,
    mainpos_no      char(2)       default '01' not null,
    time_chk        varchar(8)    default '' not null,
    code_dc         numeric(12,2) default 0 not null,
    code_dccd       varchar(4)    default '' not null,
    scale_g         numeric(9,3)  default 0 not null,
    order_no        integer       default 0 not null,
    code_coupon     varchar(20)   default '' not null,
    upd_empno1      varchar(4)    default '' not null,
    wait_no         varchar(6)    default '' not null,
    balance_dc      numeric(12,2) default 0 not null,
    bill_no         char(1)       default '' not null,
    constraint pk_os_order primary key (sal_ymd, sal_seq, tbl_sal_seq, seq_no)
);
create index ix_os_order_prod on os_order (sal_ymd, prod_cd);

create table os_order_setitem (
    sal_ymd         char(8)       not null,
    sal_seq         char(6)       not null,
    tbl_sal_seq     char(3)       not null,
    seq_no          char(3)       not null,
    click_no        integer       not null,
    tbl_no          char(4)       default '0000' not null,
    prod_cd         varchar(13)   not null,
    prod_i_cd       varchar(13)   not null,
    prod_nm         varchar(100)  default '' not null,
    qty             integer       default 0 not null,
    pos_no          char(2)       default '01' not null,
    ord_time        char(8)       default '' not null,
    join_pre_tbl_no varchar(4)    default '' not null,
    clr_cd          varchar(2)    default '' not null,
    kic_send_nm     varchar(100)  default '' not null,
    upd_dt          varchar(19)   default '' not null,
    upd_empno       varchar(4)    default '' not null,
    pay_sw          char(1)       default '0' not null,
    order_seq       integer       default 0 not null,
    ord_gb          char(1)       default 'N' not null,
    mainpos_no      char(2)       default '01' not null,
    server_flag     integer       default 0 not null,
    unit_price      numeric(12,2) default 0 not null,
    amt             numeric(12,2) default 0 not null,
    vat             numeric(12,2) default 0 not null,
    constraint pk_os_order_setitem primary key (sal_ymd, sal_seq, tbl_sal_seq, seq_no, click_no)
);

/* Only the message columns: the line statements join this table and name seq_no, upd_dt, qty,
   ord_gb, kic_send_nm, order_no, wait_no and bill_no without an alias. */
create table os_order_msg (
    sal_ymd     char(8)      not null,
    sal_seq     char(6)      not null,
    tbl_sal_seq char(3)      not null,
    msg         varchar(200) default '' not null,
    clr_cd      varchar(2)   default '' not null,
    constraint pk_os_order_msg primary key (sal_ymd, sal_seq, tbl_sal_seq)
);

create table os_pay (
    sal_ymd    char(8)       not null,
    sal_seq    char(6)       not null,
    pay_seq    integer       not null,
    bill_no    varchar(30)   not null,
    pay_amt    numeric(12,2) default 0 not null,
    cancel_yn  char(1)       default 'N' not null,
    constraint pk_os_pay primary key (sal_ymd, sal_seq, pay_seq)
);

create table os_master (
    sal_ymd    char(8)       not null,
    sal_seq    char(6)       not null,
    pos_no     char(2)       default '01' not null,
    tot_amt    numeric(12,2) default 0 not null,
    upd_dt     varchar(19)   default '' not null,
    clr_cd     varchar(2)    default '' not null,
    constraint pk_os_master primary key (sal_ymd, sal_seq)
);

create table os_table_tag (
    sal_ymd    char(8)     not null,
    wait_no    varchar(6)  not null,
    sal_seq    char(6),
    tbl_no     char(4),
    tbl_nm     varchar(40) default '' not null,
    reg_dt     varchar(19) default '' not null,
    vacancy    char(1)     default 'N' not null,
    send_yn    char(1)     default 'N' not null,
    constraint pk_os_table_tag primary key (sal_ymd, wait_no)
);
create index ix_os_table_tag_open on os_table_tag (sal_ymd, vacancy);

create table ti_table_kiosk (
    tbl_no     char(4)     not null,
    tbl_nm     varchar(40) default '' not null,
    page_no    integer     default 1 not null,
    send_yn    char(1)     default 'N' not null,
    constraint pk_ti_table_kiosk primary key (tbl_no)
);

set term ^ ;
/* Table numbers run "0001", "0002", ... after the highest number in the list, so that a list
   rebuilt after "delete from" starts again at "0001". */
create trigger ti_table_kiosk_no for ti_table_kiosk
active before insert position 0
as
declare variable last_no integer;
begin
    if (new.tbl_no is null or trim(new.tbl_no) = '') then
    begin
        select coalesce(max(cast(tbl_no as integer)), 0) from ti_table_kiosk into :last_no;
        new.tbl_no = lpad(cast(last_no + 1 as varchar(4)), 4, '0');
    end
end^
set term ; ^

create table os_order_kitchen_history (
    kpc_name        varchar(30)   not null,
    sal_ymd         char(8)       not null,
    sal_seq         char(6)       not null,
    tbl_sal_seq     char(3)       not null,
    seq_no          char(3),
    ord_gb          char(1)       default '' not null,
    svc_cd          char(2)       default '' not null,
    prod_l1_cd      char(2)       default '' not null,
    prod_l2_cd      char(2)       default '' not null,
    prod_l3_cd      char(2)       default '' not null,
    prod_cd         varchar(13)   not null,
    qty             integer       default 0 not null,
    unit_price      numeric(12,2) default 0 not null,
    amt             numeric(12,2) default 0 not null,
    vat             numeric(12,2) default 0 not null,
    menu_dc         numeric(12,2) default 0 not null,
    pos_no          char(2)       default '01' not null,
    ord_time        char(8)       default '' not null,
    join_pre_tbl_no varchar(4)    default '' not null,
    clr_cd          varchar(2)    default '' not null,
    set_menu_seq    integer       default 0 not null,
    kic_send_nm     varchar(100)  default '' not null,
    kic_cmd         varchar(40)   default '' not null,
    upd_dt          varchar(19)   default '' not null,
    upd_empno       varchar(4)    default '' not null,
    pay_sw          char(1)       default '0' not null,
    order_seq       integer       default 0 not null,
    cost_change     numeric(12,2) default 0 not null,
    point_dc        numeric(12,2) default 0 not null,
    cust_cd         varchar(10)   default '' not null,
    mainpos_no      char(2)       default '01' not null,
    time_chk        varchar(8)    default '' not null,
    code_dc         numeric(12,2) default 0 not null,
    code_dccd       varchar(4)    default '' not null,
    scale_g         numeric(9,3)  default 0 not null,
    order_no        integer       default 0 not null,
    code_coupon     varchar(20)   default '' not null,
    upd_empno1      varchar(4)    default '' not null,
    wait_no         varchar(6)    default '' not null,
    balance_dc      numeric(12,2) default 0 not null,
    bill_no         char(1)       default '' not null,
    k_reg_dt        varchar(19)   default '' not null,
    k_upd_dt        varchar(19)   default '' not null,
    send_yn         char(1)       default 'N' not null
);
create index ix_kitchen_history_sale on os_order_kitchen_history (sal_ymd, sal_seq);

create table os_order_set_kitchen_history (
    kpc_name        varchar(30)   not null,
    sal_ymd         char(8)       not null,
    sal_seq         char(6)       not null,
    tbl_sal_seq     char(3)       not null,
    tbl_no          char(4)       default '0000' not null,
    prod_cd         varchar(13)   not null,
    qty             integer       default 0 not null,
    pos_no          char(2)       default '01' not null,
    ord_time        char(8)       default '' not null,
    join_pre_tbl_no varchar(4)    default '' not null,
    clr_cd          varchar(2)    default '' not null,
    kic_send_nm     varchar(100)  default '' not null,
    upd_dt          varchar(19)   default '' not null,
    upd_empno       varchar(4)    default '' not null,
    pay_sw          char(1)       default '0' not null,
    order_seq       integer       default 0 not null,
    prod_nm         varchar(100)  default '' not null,
    ord_gb          char(1)       default 'N' not null,
    prod_i_cd       varchar(13)   not null,
    seq_no          char(3)       not null,
    mainpos_no      char(2)       default '01' not null,
    server_flag     integer       default 0 not null,
    unit_price      numeric(12,2) default 0 not null,
    amt             numeric(12,2) default 0 not null,
    vat             numeric(12,2) default 0 not null,
    click_no        integer       default 0 not null,
    k_reg_dt        varchar(19)   default '' not null,
    k_upd_dt        varchar(19)   default '' not null,
    send_yn         char(1)       default 'N' not null
);
create index ix_set_kitchen_history_sale on os_order_set_kitchen_history (sal_ymd, sal_seq);

create table ss_option_kitchen (
    op_idx        char(4)      not null,
    op_kpc_name   varchar(30)  not null,
    op_value_int  integer      default 0 not null,
    op_value_str  varchar(100) default '' not null,
    op_upd_dt     varchar(19)  default '' not null,
    op_upd_empno  varchar(4)   default '' not null,
    send_yn       char(1)      default 'N' not null,
    constraint pk_ss_option_kitchen primary key (op_kpc_name, op_idx)
);

create table ss_brontix_device (
    kpc_name   varchar(64) not null,
    prod_cd    varchar(13) not null,
    constraint pk_ss_brontix_device primary key (kpc_name, prod_cd)
);

/* This database is a scratch copy built by this script for tests and the demo, never a POS's
   own: plenvo-seed and plenvo-pos-simulator empty and fill the POS tables only where this table
   exists, and refuse any other database. Nothing but this script creates it. */
create table plenvo_scratch_database (
    built_by   varchar(60) not null
);
insert into plenvo_scratch_database values ('scripts/pos-schema.sql');

/* Last: its presence tells the server script that the schema is complete. */
create table schema_ready (version integer not null);
insert into schema_ready values (1);
commit;
